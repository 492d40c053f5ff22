#pragma once

#include "server/rooms/RoomGame.h"
#include "server/rooms/teenpatti/TableSetup.h"
#include "teenpatti/TeenPattiEvents.h"

#include <functional>
#include <optional>
#include <string>

namespace server::rooms::teenpatti {

// What the room adds to the engine's "i": its setup, and each seated player's chips in the club
// off the table (hundredths, "balance").
struct InfoExtras {
    const TableSetup& setup;
    std::function<Chips(const std::string& user)> clubChips;
};

// The response an engine event goes out as: its command and exactly its keys, chips as the
// table protocol carries them (whole chips, ints or doubles). Host events are for the room
// only and go out as nothing.
std::optional<Response> Encode(const games::teenpatti::EventBody& event, const InfoExtras& extras);

} // namespace server::rooms::teenpatti
