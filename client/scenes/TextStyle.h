#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Label.h"

namespace client {

/// How a label's text looks. Scenes name their styles once and pass them to the builders,
/// written with the fields they change: `{.fontSize = 36, .colour = kRed, .fontStyle = Bold}`.
struct TextStyle {
    int fontSize = 24;
    engine::Color colour = engine::Color::white();
    engine::FontStyle fontStyle = engine::FontStyle::Normal;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
};

} // namespace client
