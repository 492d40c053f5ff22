#pragma once

#include "cards/Audience.h"
#include "cards/ChipLedger.h"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace server::games {

// The events both games send the same way; this server's own, not in the table protocol.

// The SHA-256 of the hand's seed (a Rummy game is one hand), published before any card is dealt.
struct HandStarted {
    static constexpr const char* kCommand = "HandStarted";
    int handNumber = 0;
    std::string commitment;
};
// The hand's seed, revealed once the hand is decided, so its deck can be recomputed.
struct SeedRevealed {
    static constexpr const char* kCommand = "SeedRevealed";
    int handNumber = 0;
    std::string seed;
    std::string commitment;
};
// A player's table chips leave the table (stand up, removal); the server credits his balance.
struct ChipsReleased {
    static constexpr const char* kCommand = "ChipsReleased";
    std::string user;
    Chips amount = 0;
};

// An engine event and who it is for; `Body` is a game's variant of event structs, each with its
// protocol command name as kCommand.
template <class Body> struct TableEvent {
    Audience to;
    Body body;
};

// The command name an event is sent under.
template <class Body> const char* CommandOf(const TableEvent<Body>& event) {
    return std::visit([](const auto& body) { return std::decay_t<decltype(body)>::kCommand; },
                      event.body);
}

// A table's outgoing events in the order they happened, handed over in one batch.
template <class Body> class EventQueue {
public:
    void Emit(Audience to, Body body) { events_.push_back({std::move(to), std::move(body)}); }

    std::vector<TableEvent<Body>> Take() {
        std::vector<TableEvent<Body>> out;
        out.swap(events_);
        return out;
    }

private:
    std::vector<TableEvent<Body>> events_;
};

} // namespace server::games
