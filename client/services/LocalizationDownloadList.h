#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// Reads the downloadable-languages list (a JSON array of {"Lang_Key", "Lang_Rev", "Lang_Url"})
// and decides which packs to fetch.
class LocalizationDownloadList {
public:
    // The revision of the known pack with a key, or nothing when no pack has it.
    using KnownRevision = std::function<std::optional<int>(const std::string& key)>;

    struct Selection {
        std::vector<std::string> urls;   // pack addresses to fetch, in list order
        std::vector<std::string> errors; // one line for every element that could not be used
    };

    // The packs of list `text` to fetch. An element with a known key whose "Lang_Rev" is not a
    // decimal integer ends the list there.
    static Selection Select(std::string_view text, const KnownRevision& knownRevision);
    // An equal revision is fetched again, not only a newer one.
    static bool NeedsFetch(std::optional<int> knownRev, int listedRev);
};

} // namespace client
