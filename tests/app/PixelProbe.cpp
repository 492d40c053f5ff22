/*
 * Helpers for tests that judge the app by its pixels: reading a picture back from disk, measuring
 * how much of a box has a given colour, and making a folder to write into.
 */
#include "PixelProbe.h"

#include "PngFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace app::test {

Pixmap ReadPng(const std::string& path) {
    std::string error;
    auto image = PngFile::Read(path, error);
    // The failure is not fatal and the caller gets an empty picture, so tests go on to check its
    // size.
    EXPECT_TRUE(image) << error;
    return image ? std::move(*image) : Pixmap{};
}

double ShareOfColour(const Pixmap& image, int x, int y, int w, int h, Rgba colour, int tolerance) {
    int hits = 0, total = 0;
    // The box is cut at the picture's right and bottom edges, and only the pixels visited count
    // towards the total.
    for (int py = y; py < y + h && py < image.height(); ++py)
        for (int px = x; px < x + w && px < image.width(); ++px, ++total) {
            const Rgba c = image.At(px, py);
            hits += std::abs(c.r - colour.r) <= tolerance &&
                    std::abs(c.g - colour.g) <= tolerance && std::abs(c.b - colour.b) <= tolerance;
        }
    // A box with no pixel inside the picture gives 0 instead of a division by zero.
    return total ? double(hits) / total : 0.0;
}

std::string TempFolder(const std::string& name) {
    const char* base = std::getenv("TMPDIR");
    auto dir = std::filesystem::path(base ? base : "/tmp") /
               ("marigolds-app-test-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier process with the same id, or an earlier call with the same name, may
    // have left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace app::test
