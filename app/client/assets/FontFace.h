#pragma once

#include "Pixmap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// A TrueType font read from a file, drawing text into pictures at start-up (card indices, chip
/// values, the logo). The live UI draws its text through the renderer's own font atlas.
class FontFace {
public:
    /// The project's fonts, from Debian's fonts-dejavu-core.
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Reads and checks the font file; on failure `error` says why and the result is empty.
    static std::unique_ptr<FontFace> Load(const std::string& path, std::string& error);
    ~FontFace();

    /// Width in pixels of `text` (UTF-8) at `pixelHeight`.
    float TextWidth(std::string_view text, float pixelHeight) const;
    /// Height above the baseline of capital letters at `pixelHeight`.
    float CapHeight(float pixelHeight) const;
    /// Draws `text` with its left end at `x` and its baseline at `baseline`.
    void DrawText(Pixmap& target, float x, float baseline, float pixelHeight, Rgba c,
                  std::string_view text) const;
    /// Draws `text` centred horizontally on `cx`, its capitals centred vertically on `cy`.
    void DrawCentred(Pixmap& target, float cx, float cy, float pixelHeight, Rgba c,
                     std::string_view text) const;

private:
    FontFace() = default;
    struct Impl;
    std::vector<unsigned char> file_;
    std::unique_ptr<Impl> impl_;
};

/// Decodes UTF-8 one code point at a time; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

} // namespace app
