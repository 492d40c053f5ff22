#pragma once

#include <cstdint>

namespace engine {

// Frame time of the current engine, read once per frame (realtimeSinceStartup reads the clock).
// Seconds as doubles. Frame loop only.
class Time {
public:
    // Scaled game time at the start of this frame.
    static double time();
    static double deltaTime();
    static double timeScale();
    // Sets the game-time scale (0 pauses game time; negative values are taken as 0).
    static void timeScale(double scale);
    // Real time at the start of this frame, unaffected by the scale.
    static double unscaledTime();
    static double unscaledDeltaTime();
    // Real time since the engine was created, read now.
    static double realtimeSinceStartup();
    // Frames begun since the engine was created.
    static std::uint64_t frameCount();
};

} // namespace engine
