#pragma once

namespace client {

/// Registers the builder of every scene with the engine's scene manager (once per engine).
struct Scenes {
    static void RegisterAll();
};

} // namespace client
