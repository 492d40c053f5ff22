/*
 * Builds screenshot names and save folders from its arguments alone. SaveLocation and
 * HasAndroidPart share Split and NamesAndroid, so they agree on which paths have an Android part.
 */
#include "ScreenshotNames.h"

#include <cstdio>
#include <vector>

namespace client {

namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            // Empty parts are kept: "/a" gives "" and "a", and an empty path gives one empty part.
            // The result therefore has at least one part, which SaveLocation relies on for
            // front().
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

bool NamesAndroid(std::string_view part) {
    return part.find("Android") != std::string_view::npos ||
           part.find("android") != std::string_view::npos;
}

} // namespace

std::string ScreenshotNames::FileName(std::string_view prefix, const engine::DateTime& at) {
    char digits[64];
    // Milliseconds are padded to two digits only: 7 becomes 07, and 123 stays 123.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d%02d", at.year, at.month, at.day,
                  at.hour, at.minute, at.second, at.millisecond);
    std::string name = "/";
    name += prefix;
    name += digits;
    name += ".png";
    return name;
}

std::string ScreenshotNames::SaveLocation(std::string_view dataPath) {
    std::vector<std::string_view> parts = Split(dataPath);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!NamesAndroid(parts[i]))
            continue;
        std::string location;
        // The empty part before a leading "/" restores that slash: "/sdcard/Android/data" gives
        // "/" + "sdcard/" + "Marigolds". When the first part already matches, the result is just
        // "Marigolds".
        for (std::size_t j = 0; j < i; ++j) {
            location += parts[j];
            location += '/';
        }
        return location + "Marigolds";
    }
    // "/home/me" starts with an empty part and gives "/Marigolds"; "data/files" gives
    // "data/Marigolds".
    return std::string(parts.front()) + "/Marigolds";
}

bool ScreenshotNames::HasAndroidPart(std::string_view dataPath) {
    for (std::string_view part : Split(dataPath)) {
        if (NamesAndroid(part))
            return true;
    }
    return false;
}

} // namespace client
