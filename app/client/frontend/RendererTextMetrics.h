#pragma once

#include "engine/ui/TextMetrics.h"

namespace app {

class ImGuiRenderer;

/// Text widths as the renderer draws them, for the engine's widgets (a click's caret in a
/// text field). Holds the renderer by reference: the app drops it with the engine, before the
/// renderer goes.
class RendererTextMetrics final : public engine::TextMetrics {
public:
    explicit RendererTextMetrics(const ImGuiRenderer& renderer) : renderer_(renderer) {}
    float Width(std::string_view utf8, float size) const override;

private:
    const ImGuiRenderer& renderer_;
};

} // namespace app
