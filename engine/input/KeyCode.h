#pragma once

namespace engine {

// Keys the client reads; Escape is the device back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    A,
    C,
    V,
    X,
    Z,
    Count
};

// The modifier keys held with a key press: `KeyDown(KeyCode::Tab, {.shift = true})`.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
};

} // namespace engine
