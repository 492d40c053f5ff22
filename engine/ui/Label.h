#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text. With richText, <color=#rrggbb>, <b>, <i> and <size=n> tags are markup for the
// renderer. Does not take pointer hits by default.
class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    explicit Label(std::string t) : text(std::move(t)) { raycastTarget = false; }

    std::string text;
    bool richText = true;
    int fontSize = 24;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

} // namespace engine
