#pragma once

#include <memory>
#include <string_view>

namespace engine {

// How wide the front end draws a line of text, so widgets can find a point in their text (a
// click's caret) and keep the caret in view as it will be drawn. The renderer installs its own;
// until then each code point counts as `kDefaultAdvance` times the size. Dropped whenever an
// Engine is created or destroyed. Frame loop only.
class TextMetrics {
public:
    static constexpr float kDefaultAdvance = 0.5f;

    virtual ~TextMetrics() = default;
    // The width of `utf8` (regular weight) at `size`, both in screen pixels.
    virtual float Width(std::string_view utf8, float size) const = 0;

    static const TextMetrics& current();
    static void Set(std::shared_ptr<TextMetrics> metrics);
};

} // namespace engine
