#pragma once

#include "server/clubs/ClubStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class World;

namespace clubs {

inline constexpr const char* kClubUpdate = "ClubUpdate";

// Pushes "ClubUpdate" {"clubId": id as text} to the club's active members who are logged into
// `zone` under their proved name, so their lobbies ask "ClubDetails" again: call it after
// anything a member of the club sees has changed (its tables, its bank, its members). The
// error is the storage's (nobody was told).
std::optional<std::string> PushClubUpdate(World& world, ClubStore& store, std::int64_t club,
                                          const std::string& zone);

} // namespace clubs
} // namespace server
