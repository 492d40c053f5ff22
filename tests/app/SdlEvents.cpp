/*
 * Queues press and release pairs and typed text on SDL's event queue. Nothing reacts at the time
 * of the push: the events wait, in the order pushed, until a loop polls them, so a test pushes
 * first and then runs a frame.
 */
#include "SdlEvents.h"

#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

namespace app::test {

void PushClick(engine::Vector2 point) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // Event coordinates are whole pixels, so the fraction is cut off: 12.9 becomes 12.
        e.button.x = int(point.x);
        e.button.y = int(point.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

void PushClickOn(const engine::GameObject& object) {
    PushClick(engine::Layout::ScreenRect(object).center());
}

void PushKey(SDL_Keycode key, Uint16 modifiers) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text longer than the event's fixed array is cut to fit, still null-terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

} // namespace app::test
