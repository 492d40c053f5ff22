#pragma once

#include "server/rooms/RoomClock.h"

#include <map>

namespace testing_support {

// The tables' time on the test's word: every started room gets the seconds the test passes.
// Logic strand only (the test passes time inside Server::Run).
class ManualRoomClock final : public server::rooms::RoomClock {
public:
    Id Start(server::World&, Tick tick) override {
        ticks_[++last_] = std::move(tick);
        return last_;
    }
    void Stop(server::World&, Id id) override { ticks_.erase(id); }

    void Advance(server::World& world, double seconds) {
        // A tick may stop its own room or another.
        const auto ticks = ticks_;
        for (const auto& [id, tick] : ticks) {
            if (ticks_.contains(id)) {
                tick(world, seconds);
            }
        }
    }

private:
    std::map<Id, Tick> ticks_;
    Id last_ = 0;
};

} // namespace testing_support
