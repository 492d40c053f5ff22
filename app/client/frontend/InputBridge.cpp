/*
 * Translates one SDL event at a time into calls on the engine's input module and application
 * hooks, and reports through its result when to quit. Pointer positions are scaled from window
 * coordinates to drawing pixels before they go on. A left press is offered first to the scene's
 * open dropdown lists; if they take it, a flag kept between calls holds back the matching release
 * too. Keys go through a table, and those outside it are dropped.
 */
#include "InputBridge.h"

#include "engine/core/Application.h"
#include "engine/input/InputModule.h"

#include <optional>

namespace app {

namespace {

// Typed characters arrive separately as SDL_TEXTINPUT, so the letters here stand for key presses,
// not for text. A key without an entry gives nullopt, and neither key event then reaches the
// engine.
std::optional<engine::KeyCode> KeyOf(SDL_Keycode key) {
    using engine::KeyCode;
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_a:
        return KeyCode::A;
    case SDLK_c:
        return KeyCode::C;
    case SDLK_v:
        return KeyCode::V;
    case SDLK_x:
        return KeyCode::X;
    case SDLK_z:
        return KeyCode::Z;
    default:
        return std::nullopt;
    }
}

} // namespace

InputBridge::Result InputBridge::Handle(const SDL_Event& event, SceneRenderer& scene,
                                        float pixelsPerPoint) {
    // With pixelsPerPoint at 2, a click at (100, 50) becomes (200, 100).
    auto at = [&](int x, int y) { return engine::Vector2{x * pixelsPerPoint, y * pixelsPerPoint}; };
    switch (event.type) {
    case SDL_QUIT:
        return Result::Quit;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const engine::Vector2 p = at(event.button.x, event.button.y);
            // Asked before the engine because the lists are painted over the widgets: a press on a
            // row must not also press what lies beneath it.
            overlayPress_ = scene.ClickOverlay(p);
            if (!overlayPress_)
                engine::InputModule::PointerDown(p);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            // Without this test the engine would get a release for a press it was never told of.
            // The flag is cleared either way, so it covers one release.
            if (!overlayPress_)
                engine::InputModule::PointerUp(at(event.button.x, event.button.y));
            overlayPress_ = false;
        }
        break;
    case SDL_MOUSEMOTION:
        engine::InputModule::PointerMove(at(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The pointer's position is asked from SDL in window coordinates, so it needs the same
        // scaling as a click.
        SDL_GetMouseState(&x, &y);
        // SDL reverses the sign of both axes for a flipped wheel; multiplying by -1 turns it back.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        engine::InputModule::Scroll(at(x, y),
                                    {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
        break;
    }
    case SDL_TEXTINPUT:
        engine::InputModule::TextInput(event.text.text);
        break;
    case SDL_KEYDOWN:
        if (auto key = KeyOf(event.key.keysym.sym))
            engine::InputModule::KeyDown(*key,
                                         {.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0,
                                          .control = (event.key.keysym.mod & KMOD_CTRL) != 0});
        break;
    case SDL_KEYUP:
        if (auto key = KeyOf(event.key.keysym.sym))
            engine::InputModule::KeyUp(*key);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine::Application::NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine::Application::NotifyFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            engine::Application::NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            engine::Application::NotifyPause(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return Result::Continue;
}

} // namespace app
