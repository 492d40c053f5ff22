/*
 * Merges a further stretch of a club's play into a running total: by member, by table and for the
 * club as a whole. Nothing here detects overlap, so `later` must cover only rows not yet counted;
 * adding the same rows twice would double the sums.
 */
#include "server/clubs/Club.h"

#include <algorithm>

namespace server::clubs {

void ClubPlay::Add(const ClubPlay& later) {
    for (const auto& [account, play] : later.members) {
        // operator[] creates the entry of a member met for the first time, so the sums below need
        // no separate case for him.
        MemberPlay& sum = members[account];
        sum.hands += play.hands;
        sum.winnings += play.winnings;
        sum.fee += play.fee;
        // ISO 8601 times of one format sort as text.
        sum.lastPlayed = std::max(sum.lastPlayed, play.lastPlayed);
    }
    hands += later.hands;
    winnings += later.winnings;
    fee += later.fee;
    for (const GamePlay& game : later.games) {
        auto same = std::find_if(games.begin(), games.end(),
                                 [&](const GamePlay& known) { return known.table == game.table; });
        if (same == games.end()) {
            games.push_back(game);
            continue;
        }
        same->hands += game.hands;
        same->fee += game.fee;
    }
    // The highest row counted so far is where the next read resumes; max keeps it from moving
    // back.
    lastRow = std::max(lastRow, later.lastRow);
}

} // namespace server::clubs
