// Feeds arbitrary bytes to the settings store as its file. Whatever it keeps from a file must be
// what the file says, of the kind it was written as (no number cut down to fit); saved and
// loaded again, the store must write the very same file.
#include "engine/settings/PlayerPrefs.h"
#include "fuzz/support/ScratchFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace {

using engine::PlayerPrefs;

void Require(bool holds) {
    if (!holds)
        std::abort();
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Saves what the store holds, though nothing changed since it was loaded; nothing when the
// file happens to hold the key used for that.
std::optional<std::string> SaveAll() {
    const std::string probe = "\x01 fuzz probe";
    if (PlayerPrefs::HasKey(probe))
        return std::nullopt;
    PlayerPrefs::SetInt(probe, 0);
    PlayerPrefs::DeleteKey(probe);
    Require(PlayerPrefs::Save());
    return Read(PlayerPrefs::filePath());
}

// A value kept from the file is the file's; one it cannot hold as written is not kept at all.
void RequireKept(const std::string& key, const nlohmann::json& value) {
    if (value.is_number_integer()) {
        constexpr auto kMost = std::numeric_limits<int>::max();
        constexpr auto kLeast = std::numeric_limits<int>::min();
        const bool fits =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMost)
                : value.get<std::int64_t>() >= kLeast && value.get<std::int64_t>() <= kMost;
        const bool keptAsInt = PlayerPrefs::GetInt(key, 1) == PlayerPrefs::GetInt(key, 2);
        Require(fits ? keptAsInt && PlayerPrefs::GetInt(key) == value : !PlayerPrefs::HasKey(key));
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        const bool fits = std::abs(number) <= std::numeric_limits<float>::max();
        Require(fits ? PlayerPrefs::GetFloat(key, 1.0f) == static_cast<float>(number) &&
                           PlayerPrefs::GetFloat(key, 2.0f) == static_cast<float>(number)
                     : !PlayerPrefs::HasKey(key));
    } else if (value.is_string()) {
        Require(PlayerPrefs::GetString(key, "\x01") == value.get<std::string>() &&
                PlayerPrefs::GetString(key, "\x02") == value.get<std::string>());
    } else {
        Require(!PlayerPrefs::HasKey(key));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool chosen = [] {
        PlayerPrefs::SetFolder(fuzz::ScratchFolder().string());
        return true;
    }();
    (void)chosen;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteScratchFile(PlayerPrefs::filePath(), bytes);
    PlayerPrefs::Reload();

    const auto source = nlohmann::json::parse(bytes, nullptr, false);
    if (source.is_object())
        for (const auto& [key, value] : source.items())
            RequireKept(key, value);
    const auto saved = SaveAll();
    if (!saved)
        return 0;
    PlayerPrefs::Reload();
    Require(SaveAll() == saved);
    return 0;
}
