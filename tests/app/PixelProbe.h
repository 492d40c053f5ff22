#pragma once

#include "Pixmap.h"

#include <string>

namespace app::test {

/// Reads a PNG the app wrote; fails the test when it cannot.
Pixmap ReadPng(const std::string& path);
/// Share (0 to 1) of the pixels in the box that are within `tolerance` of `colour` per channel.
double ShareOfColour(const Pixmap& image, int x, int y, int w, int h, Rgba colour,
                     int tolerance = 12);
/// A fresh empty folder under the test temporary folder.
std::string TempFolder(const std::string& name);

} // namespace app::test
