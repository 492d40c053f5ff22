#pragma once

#include "Pixmap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The Devanagari parts of the interface's text (the Hindi pack). The script needs shaping that
/// a font atlas of one picture per code point cannot do: vowel signs drawn before their
/// consonant, conjuncts, marks above and below. HarfBuzz shapes each run with Noto Sans
/// Devanagari, stb_truetype draws the glyphs it picked into a picture, and the renderer places
/// that picture where the run goes. Sizes match DejaVu's at the same font size (the same em),
/// and runs sit on DejaVu's baseline. Frame loop only.
class DevanagariText {
public:
    /// Debian's fonts-noto-core.
    static constexpr const char* kRegularPath =
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
    static constexpr const char* kBoldPath =
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf";

    /// Reads both fonts and the DejaVu metrics their sizes follow; on failure `error` says why.
    static std::unique_ptr<DevanagariText> Load(const std::string& latinRegularPath,
                                                std::string& error);
    ~DevanagariText();

    /// A stretch of a text: Devanagari (with the joiners and the dotted circle used with it),
    /// or not.
    struct Run {
        std::string_view text;
        bool devanagari = false;
    };
    /// The text cut where it changes between Devanagari and the rest; a text without
    /// Devanagari is one run.
    static std::vector<Run> Split(std::string_view text);
    static bool HasDevanagari(std::string_view text);

    /// One glyph of a shaped run: its index in the font and its pen position in pixels (x to
    /// the right of the run's start, y up from the baseline).
    struct Glyph {
        unsigned index = 0;
        float x = 0, y = 0;
    };
    struct Shaped {
        std::vector<Glyph> glyphs;
        float advance = 0;
    };
    /// `text` (Devanagari) shaped at font size `size` in pixels.
    Shaped Shape(std::string_view text, float size, bool bold) const;
    float Width(std::string_view text, float size, bool bold) const;
    /// The glyph index the font maps `c` to by itself, before shaping (0 for none).
    unsigned NominalGlyph(char32_t c, bool bold) const;

    /// A picture of the shaped run in `colour` (alpha from the glyphs' coverage). The run's
    /// baseline is `baseline` pixels below the picture's top, its start `left` pixels right of
    /// the picture's left edge.
    struct Picture {
        Pixmap pixels;
        int baseline = 0;
        int left = 0;
    };
    Picture Render(std::string_view text, float size, bool bold, Rgba colour) const;
    /// Pixels from the top of a line of DejaVu at `size` to its baseline, as ImGui places it.
    float BaselineAt(float size) const;

private:
    DevanagariText() = default;
    struct Face;
    std::unique_ptr<Face> regular_, bold_;
    /// DejaVu's ascent, and its ascent minus descent, in ems: ImGui's size is the latter.
    float latinAscentEm_ = 0, latinHeightEm_ = 1;
    const Face& FaceFor(bool bold) const { return bold ? *bold_ : *regular_; }
};

} // namespace app
