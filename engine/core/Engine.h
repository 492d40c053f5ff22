#pragma once

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>

namespace engine {

class World;

// Which clock drives the frame loop.
enum class ClockKind { Virtual, Wall };

struct EngineOptions {
    ClockKind clock = ClockKind::Virtual;
    // The virtual clock's local date-time at start.
    DateTime startDateTime{2024, 1, 1, 12, 0, 0, 0};
};

// The frame loop and everything process-wide. One engine at a time: creating one resets all
// registered process state (static events, instances, scene registry, input, time, settings
// cache), destroying it runs OnApplicationQuit, destroys every object and resets again.
//
// Order of one frame:
//   0. time advances from the clock; keys pressed since the last frame become "down"
//   1. earlyUpdate handlers (a component's Update may also drain queues; see below)
//   2. Start of components enabled since the last frame
//   3. Update of every active, enabled component, in the order they were enabled
//   4. routines whose wait has elapsed, in the order they were started; then LateUpdate
//   5. deferred destruction (Destroy)
//   6. a pending scene load (LoadScene called during the frame, then LoadSceneAsync)
// Frame loop only.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; asserts that one exists.
    static Engine& current();
    static bool exists();

    // Runs one frame, taking the time elapsed from the clock.
    void Frame();
    // Virtual clock only: advances the clock by dt and runs a frame, `frames` times.
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    // Virtual clock only: advances `seconds` in frames of dt (the last one shorter if needed).
    void Advance(double seconds, double dt = 1.0 / 60.0);

    Clock& clock();
    // The virtual clock; asserts that the engine runs on one.
    VirtualClock& virtualClock();

    // Raised at step 1 of every frame.
    Event<>& earlyUpdate();

    World& world() { return *world_; }

private:
    std::unique_ptr<World> world_;
};

} // namespace engine
