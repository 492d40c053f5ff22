#pragma once

#include <cstdint>
#include <functional>

namespace server {
class World;
}

namespace server::rooms {

// Where a game room's time comes from. The server's is WorldRoomClock; a test drives its own,
// so that a hand's timers run on the test's word.
class RoomClock {
public:
    using Id = std::uint64_t;
    // Called as time passes, with the seconds since the last call.
    using Tick = std::function<void(World& world, double seconds)>;

    virtual ~RoomClock() = default;
    virtual Id Start(World& world, Tick tick) = 0;
    virtual void Stop(World& world, Id id) = 0;
};

// Real time from the world's timers: a tick every kIntervalMs with the time that really passed,
// so a busy strand slows no table's counters down. A timer dies with its world, so it may hold
// the world.
class WorldRoomClock final : public RoomClock {
public:
    static constexpr int kIntervalMs = 250;

    Id Start(World& world, Tick tick) override;
    void Stop(World& world, Id id) override;
};

} // namespace server::rooms
