/*
 * Asks the store only for rows after the last one counted and folds them into the club's kept
 * total. A failed read leaves that total as it was, so the next call resumes from the same row.
 */
#include "server/clubs/ClubPlayTotals.h"

namespace server::clubs {

realtime::Expected<ClubPlay, std::string> ClubPlayTotals::Of(std::int64_t club) {
    ClubPlay& known = clubs_[club];
    ClubStore::PlayRows rows;
    rows.afterRow = known.lastRow;
    auto later = store_.PlayOf(club, rows);
    if (!later) {
        return realtime::MakeUnexpected(later.error());
    }
    known.Add(*later);
    return known;
}

} // namespace server::clubs
