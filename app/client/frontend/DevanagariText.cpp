/*
 * Turns UTF-8 Devanagari text into glyph positions and small coloured pictures. Load opens a
 * regular and a bold face and takes from a Latin font the two metrics that later set scale and
 * baseline. Split and HasDevanagari only sort code points and need no font. Shape has HarfBuzz
 * choose and place the glyphs, Width returns the advance of that result, and Render shapes once
 * more and has stb_truetype rasterise the glyphs into one coverage map. Both libraries read the
 * same font bytes, so a glyph index from one is valid in the other.
 */
#include "DevanagariText.h"

#include "FontFace.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <hb.h>
#include <iterator>
#include <stb_truetype.h>

namespace app {

namespace {

// The two joiners and the dotted circle count as Devanagari so that Split does not cut a cluster
// in the middle. An ordinary space does not count, so two Hindi words come out as three runs.
bool IsDevanagariCodePoint(char32_t c) {
    return (c >= 0x0900 && c <= 0x097F) || (c >= 0xA8E0 && c <= 0xA8FF) ||
           (c >= 0x1CD0 && c <= 0x1CFF) || c == 0x200C || c == 0x200D || c == 0x25CC;
}

// A file that cannot be opened gives an empty vector, which callers test for before parsing.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

// The stb_truetype info and the HarfBuzz blob both point into `file`, so the vector must stay
// unchanged after Open, and a Face must not be copied.
struct DevanagariText::Face {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    int unitsPerEm = 1000;

    // Runs before the members are destroyed, so HarfBuzz lets go of the bytes while `file` still
    // exists. The null checks cover an Open that failed early.
    ~Face() {
        if (font)
            hb_font_destroy(font);
        if (face)
            hb_face_destroy(face);
        if (blob)
            hb_blob_destroy(blob);
    }

    bool Open(const std::string& path, std::string& error) {
        file = ReadFile(path);
        // An empty file becomes offset -1, so neither stb_truetype call is given an empty buffer.
        const int offset = file.empty() ? -1 : stbtt_GetFontOffsetForIndex(file.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) {
            error = "cannot read the font " + path + " (install fonts-noto-core)";
            return false;
        }
        // Read-only mode without a destroy callback means HarfBuzz neither copies nor frees the
        // bytes; `file` keeps owning them.
        blob = hb_blob_create(reinterpret_cast<const char*>(file.data()),
                              static_cast<unsigned>(file.size()), HB_MEMORY_MODE_READONLY, nullptr,
                              nullptr);
        face = hb_face_create(blob, 0);
        font = hb_font_create(face);
        unitsPerEm = static_cast<int>(hb_face_get_upem(face));
        // Positions in font units; the caller scales them to its size.
        hb_font_set_scale(font, unitsPerEm, unitsPerEm);
        return unitsPerEm > 0;
    }
};

DevanagariText::~DevanagariText() = default;

std::unique_ptr<DevanagariText> DevanagariText::Load(const std::string& latinRegularPath,
                                                     std::string& error) {
    std::unique_ptr<DevanagariText> self(new DevanagariText);
    self->regular_ = std::make_unique<Face>();
    self->bold_ = std::make_unique<Face>();
    if (!self->regular_->Open(kRegularPath, error) || !self->bold_->Open(kBoldPath, error))
        return nullptr;
    const std::vector<unsigned char> latin = ReadFile(latinRegularPath);
    stbtt_fontinfo info{};
    const int offset = latin.empty() ? -1 : stbtt_GetFontOffsetForIndex(latin.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, latin.data(), offset)) {
        error = "cannot read the font " + latinRegularPath;
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale for an em of one pixel is 1 / units per em, so its inverse is the em in font
    // units, such as 2048.
    const float em = 1.0f / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    self->latinAscentEm_ = float(ascent) / em;
    // Descent is negative below the baseline, so the subtraction adds: 0.9 and -0.2 em give 1.1.
    // The lower bound keeps later divisions by this height away from zero.
    self->latinHeightEm_ = std::max(1e-3f, float(ascent - descent) / em);
    return self;
}

bool DevanagariText::HasDevanagari(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (IsDevanagariCodePoint(NextCodePoint(text, i)))
            return true;
    return false;
}

// The runs are views into `text`, which must outlive them. Three Latin bytes followed by one
// three-byte Devanagari letter give the runs [0, 3) and [3, 6); an empty text gives no runs.
std::vector<DevanagariText::Run> DevanagariText::Split(std::string_view text) {
    std::vector<Run> runs;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Kept before decoding, because NextCodePoint moves i past the code point that may start a
        // new run.
        const std::size_t at = i;
        const bool devanagari = IsDevanagariCodePoint(NextCodePoint(text, i));
        if (runs.empty() || runs.back().devanagari != devanagari) {
            if (!runs.empty())
                runs.back().text = text.substr(start, at - start);
            // Pushed without its text, which is filled in when the next change, or the end of the
            // input, shows where the run stops.
            runs.push_back({{}, devanagari});
            start = at;
        }
    }
    if (!runs.empty())
        runs.back().text = text.substr(start);
    return runs;
}

// `size` spans ascent to descent, so with an ascent of 0.9 em and a height of 1.1 em, size 22 puts
// the baseline 18 pixels down.
float DevanagariText::BaselineAt(float size) const {
    return size * latinAscentEm_ / latinHeightEm_;
}

unsigned DevanagariText::NominalGlyph(char32_t c, bool bold) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(FaceFor(bold).font, c, &glyph) ? glyph : 0;
}

// Size over the Latin height gives pixels per em, then over units per em gives pixels per font
// unit. With size 22, height 1.1 and 1000 units, the em is 20 pixels and an advance of 600 units
// is 12 pixels.
DevanagariText::Shaped DevanagariText::Shape(std::string_view text, float size, bool bold) const {
    const Face& f = FaceFor(bold);
    // The same em as DejaVu at this size, so both scripts look one size.
    const float scale = size / latinHeightEm_ / float(f.unitsPerEm);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_DEVANAGARI);
    hb_buffer_set_language(buffer, hb_language_from_string("hi", -1));
    hb_shape(f.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    Shaped shaped;
    float pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, HarfBuzz's `codepoint` holds a glyph index. Offsets move this glyph alone
        // while advances move the pen, which lets a mark sit over its base.
        shaped.glyphs.push_back({infos[i].codepoint, pen + positions[i].x_offset * scale,
                                 positions[i].y_offset * scale});
        pen += positions[i].x_advance * scale;
    }
    shaped.advance = pen;
    // `infos` and `positions` belong to the buffer, so it goes only after they have been copied
    // out.
    hb_buffer_destroy(buffer);
    return shaped;
}

float DevanagariText::Width(std::string_view text, float size, bool bold) const {
    return Shape(text, size, bold).advance;
}

DevanagariText::Picture DevanagariText::Render(std::string_view text, float size, bool bold,
                                               Rgba colour) const {
    const Face& f = FaceFor(bold);
    const float scale = size / latinHeightEm_ / float(f.unitsPerEm);
    const Shaped shaped = Shape(text, size, bold);
    // The box of every glyph, in pixels around the run's origin (y down).
    int minX = 0, minY = 0, maxX = int(std::ceil(shaped.advance)), maxY = 0;
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const Glyph& g : shaped.glyphs) {
        Box b{};
        stbtt_GetGlyphBitmapBoxSubpixel(&f.info, int(g.index), scale, scale, 0, 0, &b.x0, &b.y0,
                                        &b.x1, &b.y1);
        // Whole pixels go into the box and the fraction into the shift used for drawing: x = 3.7
        // gives 3 and 0.7. The sign of y flips because glyph positions count upwards and pictures
        // downwards.
        const int dx = int(std::floor(g.x)), dy = int(std::floor(-g.y));
        b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
        boxes.push_back(b);
        minX = std::min(minX, b.x0);
        minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1);
        maxY = std::max(maxY, b.y1);
    }
    const int width = std::max(1, maxX - minX), height = std::max(1, maxY - minY);
    std::vector<unsigned char> coverage(std::size_t(width) * height, 0);
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < shaped.glyphs.size(); ++i) {
        const Glyph& g = shaped.glyphs[i];
        const Box& b = boxes[i];
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        // Glyphs without ink, such as a space, have an empty box.
        if (w <= 0 || h <= 0)
            continue;
        glyph.assign(std::size_t(w) * h, 0);
        const float shiftX = g.x - std::floor(g.x), shiftY = -g.y - std::floor(-g.y);
        stbtt_MakeGlyphBitmapSubpixel(&f.info, glyph.data(), w, h, w, scale, scale, shiftX, shiftY,
                                      int(g.index));
        // Glyphs of one run overlap (marks on their base): the darker coverage wins.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char& into =
                    coverage[std::size_t(b.y0 - minY + y) * width + (b.x0 - minX + x)];
                into = std::max(into, glyph[std::size_t(y) * w + x]);
            }
    }
    // minX and minY start at 0 and only fall, so both origins are zero or more; a minY of -14 puts
    // the baseline 14 pixels below the top.
    Picture picture{Pixmap(width, height), -minY, -minX};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba c = colour;
            c.a = std::uint8_t(colour.a * coverage[std::size_t(y) * width + x] / 255);
            picture.pixels.Set(x, y, c);
        }
    return picture;
}

} // namespace app
