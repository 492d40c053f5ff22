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

} // namespace engine
