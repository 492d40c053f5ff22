/*
 * Builds the language list and finds single packs from the texts compiled into the server. Both go
 * through Entries, which parses the packs on first use and keeps only key, revision and a view of
 * the text.
 */
#include "LocalizationCatalog.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace server {

namespace {

struct Entry {
    std::string key;
    // Kept as raw JSON, so any type passes into the list unchanged; null when the pack has none.
    nlohmann::json rev;
    std::string_view text;
};

// The packs are read once; a pack without a text "Lang_Key" is left out of the list.
const std::vector<Entry>& Entries() {
    // Initialised once even if several handler threads arrive together, and only read afterwards.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        for (const LocalizationPackFile& file : LocalizationPackFiles()) {
            // With exceptions off, malformed text gives a discarded value, which is no object and
            // so is skipped below.
            nlohmann::json pack = nlohmann::json::parse(file.text, nullptr, false);
            if (!pack.is_object() || !pack.contains("Lang_Key") || !pack["Lang_Key"].is_string())
                continue;
            list.push_back({pack["Lang_Key"].get<std::string>(),
                            pack.value("Lang_Rev", nlohmann::json()), file.text});
        }
        return list;
    }();
    return entries;
}

} // namespace

std::string LocalizationCatalog::PackPath(std::string_view key) {
    return "/localization/packs/" + std::string(key) + ".lang";
}

std::string LocalizationCatalog::ListText(std::string_view baseUrl) {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : Entries()) {
        list.push_back({{"Lang_Key", entry.key},
                        {"Lang_Rev", entry.rev},
                        {"Lang_Url", std::string(baseUrl) + PackPath(entry.key)}});
    }
    return list.dump(1);
}

std::optional<std::string_view> LocalizationCatalog::PackText(std::string_view key) {
    // If two packs share a key, the first one answers.
    for (const Entry& entry : Entries()) {
        if (entry.key == key)
            return entry.text;
    }
    return std::nullopt;
}

} // namespace server
