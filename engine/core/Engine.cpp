/*
 * Owns the World and publishes it as World::instance for the engine's lifetime, then drives it
 * frame by frame. Frame leaves the clock alone, while Step and Advance first move the virtual
 * clock and then run the same World frame. Construction and destruction each reset the process
 * state, so one engine leaves nothing registered there to the next.
 */
#include "engine/core/Engine.h"

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

#include <cassert>
#include <cstdint>

namespace engine {

namespace {
Engine* live = nullptr;

std::int64_t ToNanoseconds(double seconds) {
    // Adding 0.5 rounds to the nearest nanosecond for non-negative input: 1/60 s becomes 16666667.
    return static_cast<std::int64_t>(seconds * 1e9 + 0.5);
}
} // namespace

Engine::Engine(EngineOptions options) {
    assert(World::instance == nullptr && "only one engine::Engine may exist at a time");
    ProcessState::ResetAll();
    std::unique_ptr<Clock> clock;
    const bool isVirtual = options.clock == ClockKind::Virtual;
    if (isVirtual)
        clock = std::make_unique<VirtualClock>(options.startDateTime);
    else
        clock = std::make_unique<WallClock>();
    world_ = std::make_unique<World>(std::move(clock), isVirtual);
    World::instance = world_.get();
    live = this;
}

Engine::~Engine() {
    // World::instance stays set through shutdown and destruction, because component destructors
    // use it to stop their routines. Clearing it earlier would skip that step.
    world_->Shutdown();
    world_.reset();
    World::instance = nullptr;
    live = nullptr;
    ProcessState::ResetAll();
}

Engine& Engine::current() {
    assert(live != nullptr && "no engine::Engine exists");
    return *live;
}

bool Engine::exists() {
    return live != nullptr;
}

void Engine::Frame() {
    world_->Frame();
}

void Engine::Step(int frames, double dt) {
    VirtualClock& clock = virtualClock();
    const std::int64_t ns = ToNanoseconds(dt);
    for (int i = 0; i < frames; ++i) {
        clock.AdvanceNanoseconds(ns);
        world_->Frame();
    }
}

void Engine::Advance(double seconds, double dt) {
    VirtualClock& clock = virtualClock();
    const std::int64_t total = ToNanoseconds(seconds);
    const std::int64_t step = ToNanoseconds(dt);
    assert(step > 0 && "Advance needs a positive frame time");
    for (std::int64_t done = 0; done < total;) {
        // The last frame takes what is left, so the total is exact: 0.05 s in steps of 0.02 runs
        // 20, 20 and 10 ms. A total of zero runs no frame.
        const std::int64_t ns = total - done < step ? total - done : step;
        clock.AdvanceNanoseconds(ns);
        done += ns;
        world_->Frame();
    }
}

Clock& Engine::clock() {
    return world_->clock();
}

VirtualClock& Engine::virtualClock() {
    assert(world_->virtualClock() != nullptr && "this engine runs on the wall clock");
    return *world_->virtualClock();
}

Event<>& Engine::earlyUpdate() {
    return world_->earlyUpdate;
}

} // namespace engine
