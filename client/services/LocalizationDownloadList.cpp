/*
 * Chooses which pack urls to fetch from a JSON list. Select asks the caller's callback for the
 * revision it holds of each key and lets NeedsFetch compare it with the listed one. Problems are
 * gathered beside the urls, so the caller can still use what was found.
 */
#include "LocalizationDownloadList.h"

#include "LocalizationPack.h"

#include <nlohmann/json.hpp>

namespace client {

LocalizationDownloadList::Selection
LocalizationDownloadList::Select(std::string_view text, const KnownRevision& knownRevision) {
    Selection selection;
    // With exceptions turned off, malformed text gives a discarded value, tested next.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        selection.errors.push_back("the downloadable-languages list is not a JSON array");
        return selection;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& element = list[i];
        std::string where = "element " + std::to_string(i) + " of the downloadable-languages list";
        if (!element.is_object() || !element.contains("Lang_Key") ||
            !element["Lang_Key"].is_string() || !element.contains("Lang_Url") ||
            !element["Lang_Url"].is_string()) {
            selection.errors.push_back(where + " has no \"Lang_Key\" or \"Lang_Url\" text");
            continue;
        }
        std::string key = element["Lang_Key"].get<std::string>();
        std::optional<int> known = knownRevision(key);
        // An unknown key is fetched without looking at its "Lang_Rev".
        if (known) {
            std::optional<int> listed = element.contains("Lang_Rev")
                                            ? LocalizationPack::ParseRevision(element["Lang_Rev"])
                                            : std::nullopt;
            if (!listed) {
                selection.errors.push_back(where + " (\"" + key +
                                           "\") has no decimal \"Lang_Rev\"; the rest is skipped");
                // Urls gathered from earlier elements are still returned.
                break;
            }
            if (!NeedsFetch(known, *listed))
                continue;
        }
        selection.urls.push_back(element["Lang_Url"].get<std::string>());
    }
    return selection;
}

// An equal revision is fetched again: with 3 known, a listed 3 or 4 passes and 2 does not.
bool LocalizationDownloadList::NeedsFetch(std::optional<int> knownRev, int listedRev) {
    return !knownRev || listedRev >= *knownRev;
}

} // namespace client
