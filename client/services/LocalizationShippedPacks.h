#pragma once

#include <span>
#include <string_view>

namespace client {

// A language pack built into the app (client/services/lang/*.lang).
struct LocalizationShippedPack {
    std::string_view fileName;
    std::string_view text;
};

// Every built-in pack, sorted by file name.
std::span<const LocalizationShippedPack> LocalizationShippedPacks();

} // namespace client
