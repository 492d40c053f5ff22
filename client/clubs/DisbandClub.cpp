/*
 * Gives the shared exit form the disband command and its id key.
 */
#include "client/clubs/DisbandClub.h"

#include "client/clubs/ClubsCommands.h"

namespace client {

DisbandClub::DisbandClub()
    : ClubExitForm(clubs_commands::kDisbandClub, clubs_commands::kDisbandIdKey) {}

} // namespace client
