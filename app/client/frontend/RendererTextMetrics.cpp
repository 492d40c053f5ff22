/*
 * Measures text through the renderer, always in the regular weight.
 */
#include "RendererTextMetrics.h"

#include "ImGuiRenderer.h"

namespace app {

float RendererTextMetrics::Width(std::string_view utf8, float size) const {
    return renderer_.TextWidth(utf8, size, false);
}

} // namespace app
