/*
 * Keeps the surface size in the current World, which must exist. A side of zero or less is stored
 * as 1, so 0 x 600 becomes 1 x 600.
 */
#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace engine {

int Screen::width() {
    return World::current().screenWidth;
}
int Screen::height() {
    return World::current().screenHeight;
}
void Screen::SetSize(int width, int height) {
    World& w = World::current();
    w.screenWidth = width > 0 ? width : 1;
    w.screenHeight = height > 0 ? height : 1;
}

} // namespace engine
