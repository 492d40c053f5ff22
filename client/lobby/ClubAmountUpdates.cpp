/*
 * Defines the static event that the header declares, giving it its single storage.
 */
#include "client/lobby/ClubAmountUpdates.h"

namespace client {

engine::StaticEvent<const std::string&, double> ClubAmountUpdates::onClubAmountUpdated;

} // namespace client
