/*
 * Keeps one process-wide list of the tables where the local player's turn runs, sorted by the game
 * time at which each turn runs out. Waiting adds or updates a table and Done removes it; both
 * finish the change before raising events, so listeners read the new order.
 */
#include "client/teenpatti/TableQueue.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>

namespace client {

engine::StaticEvent<> TableQueue::onChanged;
engine::StaticEvent<const std::string&> TableQueue::onJoined;

namespace {

struct Entry {
    std::string room;
    // Game time at which his turn there runs out.
    double deadline = 0;
    // Serial number of the entry's arrival, which breaks ties between equal deadlines. A later
    // report for the same table keeps it.
    std::uint64_t joined = 0;
};

std::vector<Entry> entries;
std::uint64_t joins = 0;

// Registers, during static initialization, a reset that empties the list and restarts the serial
// numbers together.
const bool registered = [] {
    engine::ProcessState::Register(&entries, [] {
        entries.clear();
        joins = 0;
    });
    return true;
}();

std::vector<Entry>::iterator Find(const std::string& room) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const Entry& e) { return e.room == room; });
}

void Sort() {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.joined < b.joined;
    });
}

} // namespace

void TableQueue::Waiting(const std::string& room, int secondsLeft) {
    // Stored as a point in time so that entries reported at different moments compare directly: 12
    // seconds reported at 100 gives 112, ahead of 15 reported at 99, which gives 114. A negative
    // count is treated as 0.
    const double deadline = engine::Time::time() + std::max(secondsLeft, 0);
    auto it = Find(room);
    const bool joined = it == entries.end();
    if (joined)
        entries.push_back({room, deadline, ++joins});
    else
        it->deadline = deadline;
    Sort();
    // Raised only for a new entry, and before onChanged.
    if (joined)
        onJoined.Invoke(room);
    onChanged.Invoke();
}

void TableQueue::Done(const std::string& room) {
    auto it = Find(room);
    if (it == entries.end())
        return;
    entries.erase(it);
    onChanged.Invoke();
}

std::vector<std::string> TableQueue::Order() {
    std::vector<std::string> rooms;
    for (const Entry& e : entries)
        rooms.push_back(e.room);
    return rooms;
}

int TableQueue::PositionOf(const std::string& room) {
    auto it = Find(room);
    return it == entries.end() ? 0 : int(it - entries.begin()) + 1;
}

std::string TableQueue::NextBehind(const std::string& inFront) {
    for (const Entry& e : entries)
        if (e.room != inFront)
            return e.room;
    return {};
}

} // namespace client
