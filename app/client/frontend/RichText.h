#pragma once

#include "Pixmap.h"

#include <string>
#include <string_view>
#include <vector>

namespace app {

/// One stretch of text with the same look.
struct TextRun {
    std::string text;
    Rgba colour;
    bool bold = false;
    bool italic = false;
    /// Font size in reference pixels.
    float size = 0;
};

/// Splits label text with rich-text tags into runs: <color=#rrggbb>, <color=#rrggbbaa>,
/// <color=name>, <b>, <i>, <size=N> and their closing tags. A tag that is not understood, or a
/// closing tag without its opening one, is shown as written.
std::vector<TextRun> ParseRichText(std::string_view text, Rgba colour, float size, bool bold);

} // namespace app
