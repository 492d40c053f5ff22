#pragma once

#include "server/clubs/ClubStore.h"

#include <cstdint>
#include <map>

namespace server::clubs {

// Each club's play of all time, kept in memory and brought up to date from the ledger rows
// written since it was last read: a club's details then cost what new hands added, not its whole
// history. The logic strand only.
class ClubPlayTotals {
public:
    explicit ClubPlayTotals(ClubStore& store) : store_(store) {}

    realtime::Expected<ClubPlay, std::string> Of(std::int64_t club);
    // A disbanded club is asked for no more.
    void Forget(std::int64_t club) { clubs_.erase(club); }

private:
    ClubStore& store_;
    std::map<std::int64_t, ClubPlay> clubs_;
};

} // namespace server::clubs
