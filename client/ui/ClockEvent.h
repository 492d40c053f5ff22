#pragma once

#include "engine/core/DateTime.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace client {

// A function that GameClock calls at a local date-time (to the second).
struct ClockEvent {
    engine::DateTime invokeTime;
    std::function<void()> action;

    ClockEvent() = default;
    ClockEvent(engine::DateTime time, std::function<void()> f)
        : invokeTime(time), action(std::move(f)) {}

private:
    friend class GameClock;
    // Set when added, so the clock finds the event again after its action changed the list.
    std::uint64_t id_ = 0;
};

} // namespace client
