#pragma once

#include "rummy/RummyEvents.h"
#include "server/rooms/RoomGame.h"

#include <optional>

namespace server::rooms::rummy {

// The response of an engine event with exactly the keys of the Rummy table protocol; none for
// the server's own events (ChipsReleased).
std::optional<Response> Encode(const games::rummy::EventBody& event);

} // namespace server::rooms::rummy
