#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace client {

// Where a cached picture of a web address lives: the data folder followed by the address's path.
// The path comes from outside, so one that could leave the data folder is refused.
struct DownloadCachePath {
    std::string localUrl; // data folder + the address from its first "/" at or after position 8
    std::string localDir; // localUrl up to its last "/"

    // The cache file of `webUrl` under `dataFolder`, or nothing with `error` saying why.
    static std::optional<DownloadCachePath> For(std::string_view dataFolder,
                                                std::string_view webUrl, std::string& error);
};

} // namespace client
