#pragma once

#include "engine/core/StaticEvent.h"

#include <string>
#include <vector>

namespace client {

// The tables waiting for the local player: every open table where his turn runs, most urgent
// first (the least time left, counting his time bank; a tie goes to the one waiting longer).
// The controllers report each turn status of his; the tabs, the Tab key and the next-table
// button read the order. Time left is counted on game time between reports. Frame loop only.
class TableQueue {
public:
    // His turn runs at the table of `room` with `secondsLeft` (its "ts" counter).
    static void Waiting(const std::string& room, int secondsLeft);
    // His turn at that table ended (he acted, another's turn, the hand or the table ended).
    static void Done(const std::string& room);

    // The waiting tables' rooms, most urgent first.
    static std::vector<std::string> Order();
    // 1 for the most urgent table, 0 for one that does not wait.
    static int PositionOf(const std::string& room);
    // The most urgent table other than `inFront`, or "" when no other waits.
    static std::string NextBehind(const std::string& inFront);

    // The order or the time left changed.
    static engine::StaticEvent<> onChanged;
    // A table began to wait for him.
    static engine::StaticEvent<const std::string&> onJoined;
};

} // namespace client
