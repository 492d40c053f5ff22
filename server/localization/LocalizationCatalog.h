#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server {

// A language pack built into the server, the same files the client ships.
struct LocalizationPackFile {
    std::string_view fileName;
    std::string_view text;
};

// Every built-in pack, sorted by file name (generated from client/services/lang).
std::span<const LocalizationPackFile> LocalizationPackFiles();

// The downloadable-languages list and the packs it points to. Packs are looked up by key in
// memory; nothing from a request reaches the file system.
class LocalizationCatalog {
public:
    // Path of the list; packs live at PackPath(key).
    static constexpr std::string_view listPath = "/localization/languages";
    static std::string PackPath(std::string_view key);

    // The list as JSON text: one element per built-in pack, its "Lang_Url" under `baseUrl`
    // (scheme, host and port, no trailing "/").
    static std::string ListText(std::string_view baseUrl);
    // The pack text whose "Lang_Key" is `key`, or nothing.
    static std::optional<std::string_view> PackText(std::string_view key);
};

} // namespace server
