#pragma once

#include <string>
#include <string_view>

namespace client {

// The naming rules of screenshots, apart from the clock and the file system they are applied to.
class ScreenshotNames {
public:
    // "/Marigolds_" + yyyyMMddHHmmss + milliseconds (at least two digits) + ".png".
    static std::string FileName(int year, int month, int day, int hour, int minute, int second,
                                int millisecond);
    // The parts of `dataPath` before its first part that contains "Android" or "android", each
    // followed by "/", then "Marigolds"; with no such part, the first part + "/Marigolds".
    static std::string SaveLocation(std::string_view dataPath);
};

} // namespace client
