/*
 * Reads a TrueType file through stb_truetype and draws text from it into pictures. Load produces a
 * ready face or none at all, so the other methods need no check of their own. Measuring and
 * drawing both decode the text with NextCodePoint and add up the same advances, which is what lets
 * DrawCentred place text by its measured width. Kerning between letters is not applied.
 */
#include "FontFace.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace app {

// Defined here so that the header does not depend on stb_truetype.
struct FontFace::Impl {
    stbtt_fontinfo info{};
};

// Needs i to be inside the text. It moves i on by at least one byte even when the input is
// malformed, so loops over a text come to an end.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0)
        return U'\uFFFD';
    // Keeps the lead byte's payload bits. For E2 82 AC, two bytes follow and the mask is 0x0F,
    // leaving 2; the loop then makes it 0x82 and finally 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call starts on it and a valid character
        // after a cut-off one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2)
            return U'\uFFFD';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path + " (install fonts-dejavu-core)";
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace);
    // stb_truetype keeps a pointer to these bytes instead of copying them, so file_ must be filled
    // before stbtt_InitFont and left unchanged while the face is in use.
    face->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    face->impl_ = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(face->file_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->impl_->info, face->file_.data(), offset)) {
        error = "not a TrueType font: " + path;
        return nullptr;
    }
    return face;
}

// Defined where Impl is complete, as destroying the unique_ptr to it requires.
FontFace::~FontFace() = default;

float FontFace::TextWidth(std::string_view text, float pixelHeight) const {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, int(NextCodePoint(text, i)), &advance, &bearing);
        width += advance * scale;
    }
    return width;
}

float FontFace::CapHeight(float pixelHeight) const {
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1);
    // Font units count upwards from the baseline, so the top of a flat letter, H, is the height
    // itself.
    return y1 * stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
}

void FontFace::DrawText(Pixmap& target, float x, float baseline, float pixelHeight, Rgba c,
                        std::string_view text) const {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < text.size();) {
        const int cp = int(NextCodePoint(text, i));
        // The fraction of x goes into the rasterizer and the whole part into the position. At x =
        // 10.25 the glyph is rendered shifted by 0.25 and placed from column 10, which keeps
        // letter spacing even.
        const float shiftX = x - std::floor(x);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&impl_->info, cp, scale, scale, shiftX, 0, &x0, &y0,
                                            &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has an empty box: nothing is drawn, but x still advances below.
        if (w > 0 && h > 0) {
            glyph.assign(std::size_t(w) * h, 0);
            stbtt_MakeCodepointBitmapSubpixel(&impl_->info, glyph.data(), w, h, w, scale, scale,
                                              shiftX, 0, cp);
            const int ox = int(std::floor(x)) + x0, oy = int(std::lround(baseline)) + y0;
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                    target.Blend(ox + gx, oy + gy, c, glyph[std::size_t(gy) * w + gx] / 255.0f);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
        x += advance * scale;
    }
}

void FontFace::DrawCentred(Pixmap& target, float cx, float cy, float pixelHeight, Rgba c,
                           std::string_view text) const {
    // The baseline goes half a capital's height below cy, as y grows downwards.
    DrawText(target, cx - TextWidth(text, pixelHeight) / 2, cy + CapHeight(pixelHeight) / 2,
             pixelHeight, c, text);
}

} // namespace app
