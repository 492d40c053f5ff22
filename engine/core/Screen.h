#pragma once

namespace engine {

// Size of the drawing surface in pixels, set by the front end (1280 x 720 until then).
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

} // namespace engine
