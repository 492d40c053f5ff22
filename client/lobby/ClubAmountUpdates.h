#pragma once

#include "engine/core/StaticEvent.h"

#include <string>

namespace client {

// The club balance a chip transfer left, as the club counter announces it
// (Counter::onClubAmountUpdated) to the selected club's header. The event lives here, below
// both, so the header needs nothing of the club panels.
struct ClubAmountUpdates {
    // Raised with the club's id and its new balance.
    static engine::StaticEvent<const std::string&, double> onClubAmountUpdated;
};

} // namespace client
