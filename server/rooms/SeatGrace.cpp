/*
 * Keeps one countdown per absent player, by name: Leave opens the entry, NoteHand and Advance add
 * to it, and either Return or an expiry in Advance takes it out. The two free functions turn a
 * departure or a return into the objects sent to clients.
 */
#include "server/rooms/SeatGrace.h"

#include "server/economy/WireChips.h"

#include <algorithm>
#include <cmath>

namespace server::rooms {

void SeatGrace::Leave(const std::string& user) {
    away_[user] = Away{seconds_, 0, 0, 0};
}

void SeatGrace::NoteHand(const std::map<std::string, Chips>& net) {
    for (auto& [user, away] : away_) {
        ++away.hands;
        // A player missing from `net` was not dealt in: the hand still counts for him, but his
        // chips stay as they were.
        if (const auto it = net.find(user); it != net.end()) {
            away.net += it->second;
        }
    }
}

std::optional<SeatGrace::Away> SeatGrace::Return(const std::string& user) {
    const auto it = away_.find(user);
    if (it == away_.end()) {
        return std::nullopt;
    }
    const Away away = it->second;
    away_.erase(it);
    return away;
}

std::vector<std::string> SeatGrace::Advance(double seconds) {
    std::vector<std::string> expired;
    for (auto it = away_.begin(); it != away_.end();) {
        it->second.secondsAway += seconds;
        // Exactly zero has run out too: 60 s kept and 60 s passed expires. The name is copied out
        // before the erase destroys its key.
        if ((it->second.secondsLeft -= seconds) <= 0) {
            expired.push_back(it->first);
            it = away_.erase(it);
        } else {
            ++it;
        }
    }
    return expired;
}

realtime::DataObject AwayNotice(const std::string& user, bool away, double secondsLeft) {
    realtime::DataObject notice;
    notice.PutUtfString("user", user);
    notice.PutBool("away", away);
    // Rounded up, so 0.2 s left is sent as 1; an overshoot such as -0.5 is sent as 0.
    notice.PutInt("seconds", away ? std::int32_t(std::ceil(std::max(secondsLeft, 0.0))) : 0);
    return notice;
}

realtime::DataObject AwayReport(const SeatGrace::Away& away, Chips chipsNow, bool inHand) {
    realtime::DataObject report;
    report.PutInt("hands", away.hands);
    report.PutDouble("net", economy::ChipsToWire(away.net * kHundredthsPerChip));
    report.PutInt("seconds", std::int32_t(std::lround(away.secondsAway)));
    report.PutDouble("chips", economy::ChipsToWire(chipsNow * kHundredthsPerChip));
    report.PutBool("inHand", inHand);
    return report;
}

} // namespace server::rooms
