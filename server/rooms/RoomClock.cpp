/*
 * Feeds a room's ticks from a repeating world timer, measuring the time between calls.
 */
#include "server/rooms/RoomClock.h"

#include "server/core/World.h"

#include <chrono>
#include <memory>

namespace server::rooms {

RoomClock::Id WorldRoomClock::Start(World& world, Tick tick) {
    using Clock = TimerService::Clock;
    // Shared, so that copies of the callback update the same last time.
    auto last = std::make_shared<Clock::time_point>(Clock::now());
    return world.timers().Every(std::chrono::milliseconds(kIntervalMs),
                                [&world, last, tick = std::move(tick)] {
                                    const auto now = Clock::now();
                                    // Measured, not assumed: a tick that comes after 900 ms passes
                                    // 0.9 seconds, not 0.25.
                                    const std::chrono::duration<double> passed = now - *last;
                                    *last = now;
                                    tick(world, passed.count());
                                });
}

void WorldRoomClock::Stop(World& world, Id id) {
    world.timers().Cancel(id);
}

} // namespace server::rooms
