// Feeds arbitrary text to the reader of the record the client keeps on the device. A refused
// text says why. An accepted record holds exactly what the file says (no number cut down to
// fit), never a password, and written out again it reads back the same.
#include "client/services/PersistedData.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

bool Same(const client::PersistedData& a, const client::PersistedData& b) {
    return a.gameVersion == b.gameVersion && a.bestScore == b.bestScore && a.u == b.u && a.p == b.p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = client::PersistedData::Deserialize(text, error);
    if (!read) {
        Require(!error.empty());
        return 0;
    }
    Require(read->p.empty());
    const nlohmann::json source = nlohmann::json::parse(text);
    const nlohmann::json written = nlohmann::json::parse(read->Serialize());
    for (const auto& [member, value] : written.items())
        if (source.contains(member))
            Require(source.at(member) == value);
    const auto again = client::PersistedData::Deserialize(read->Serialize(), error);
    Require(again && Same(*again, *read));
    return 0;
}
