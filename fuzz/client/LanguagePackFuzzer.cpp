// Feeds arbitrary text to the language pack parser and checks that an accepted pack is what its
// text says, and that its members written out read back as the same pack (the manager writes a
// held pack out when it is added again without a text).
#include "client/services/LocalizationPack.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto pack = client::LocalizationPack::Parse(text, error);
    if (!pack) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (pack->strings["Lang_Key"] != pack->key ||
        client::LocalizationPack::ParseRevision(pack->strings["Lang_Rev"]) != pack->rev)
        std::abort();
    auto again = client::LocalizationPack::Parse(pack->strings.dump(), error);
    if (!again || again->key != pack->key || again->rev != pack->rev ||
        again->strings != pack->strings)
        std::abort();
    return 0;
}
