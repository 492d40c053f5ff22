#pragma once

#include "cards/Audience.h"

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace server::games {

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
