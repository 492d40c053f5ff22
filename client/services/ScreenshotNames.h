#pragma once

#include "engine/core/DateTime.h"

#include <string>
#include <string_view>

namespace client {

// The naming rules of screenshots, apart from the clock and the file system they are applied to.
class ScreenshotNames {
public:
    // "/" + prefix + yyyyMMddHHmmss + milliseconds (at least two digits) + ".png".
    static std::string FileName(std::string_view prefix, const engine::DateTime& at);
    // The parts of `dataPath` (split at "/") before its first part that contains "Android" or
    // "android", each followed by "/", then "Marigolds"; with no such part, the first part +
    // "/Marigolds".
    static std::string SaveLocation(std::string_view dataPath);
    // Whether a part of `dataPath` contains "Android" or "android".
    static bool HasAndroidPart(std::string_view dataPath);
};

} // namespace client
