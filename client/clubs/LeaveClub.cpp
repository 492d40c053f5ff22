/*
 * Gives the shared exit form the leave command and its id key.
 */
#include "client/clubs/LeaveClub.h"

#include "client/clubs/ClubsCommands.h"

namespace client {

LeaveClub::LeaveClub() : ClubExitForm(clubs_commands::kLeaveClub, clubs_commands::kClubIdKey) {}

} // namespace client
