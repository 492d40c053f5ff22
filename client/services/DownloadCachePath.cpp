#include "DownloadCachePath.h"

namespace client {

namespace {

// Each part between slashes must name a file or folder below the one before it: "..", "." and
// an empty part (which makes the rest an absolute path) are refused, and so is a NUL byte.
bool StaysInside(std::string_view path) {
    if (path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 1; // the path starts with its "/"
    for (;;) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace

std::optional<DownloadCachePath>
DownloadCachePath::For(std::string_view dataFolder, std::string_view webUrl, std::string& error) {
    std::size_t slash = webUrl.find('/', 8);
    if (slash == std::string_view::npos) {
        error = "the address has no path after its host";
        return std::nullopt;
    }
    std::string_view path = webUrl.substr(slash);
    if (!StaysInside(path)) {
        error = "the address's path would leave the data folder (\"..\", \".\" or an empty part)";
        return std::nullopt;
    }
    DownloadCachePath cache;
    cache.localUrl = std::string(dataFolder) + std::string(path);
    cache.localDir = cache.localUrl.substr(0, cache.localUrl.rfind('/'));
    return cache;
}

} // namespace client
