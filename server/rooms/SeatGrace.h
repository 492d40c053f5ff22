#pragma once

#include "realtime/DataObject.h"
#include "server/storage/Chips.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server::rooms {

// The seated players whose connection went: each keeps his seat for the table's grace period
// while the table plays his turns by its rule, and is told on his return what happened while he
// was away. Whole chips, as the engines count them. Logic strand only.
class SeatGrace {
public:
    static constexpr double kDefaultSeconds = 60;

    struct Away {
        double secondsLeft = 0;
        double secondsAway = 0;
        // Hands (a Rummy game is one) that ended while he was away, and what those he was dealt
        // into won him less what he put in.
        int hands = 0;
        Chips net = 0;
    };

    // `seconds`: how long a seat is kept; 0 keeps none.
    explicit SeatGrace(double seconds) : seconds_(seconds) {}

    double seconds() const { return seconds_; }
    bool keeps() const { return seconds_ > 0; }
    // His seat is kept from now on.
    void Leave(const std::string& user);
    bool IsAway(const std::string& user) const { return away_.contains(user); }
    bool anyAway() const { return !away_.empty(); }
    const std::map<std::string, Away>& away() const { return away_; }
    // A hand ended: every away player counts it, and those dealt into it add their result
    // (`net`: won less placed, by name).
    void NoteHand(const std::map<std::string, Chips>& net);
    // He came back: what happened while he was away, or none when he was not.
    std::optional<Away> Return(const std::string& user);
    // He no longer sits (the table stood him up): nothing is kept for him.
    void Forget(const std::string& user) { away_.erase(user); }
    // Time passes; the players whose grace ran out, no longer counted as away.
    std::vector<std::string> Advance(double seconds);

private:
    double seconds_;
    std::map<std::string, Away> away_;
};

// "PlayerAway" to the room: {"user", "away", "seconds": whole seconds his seat is kept for}.
realtime::DataObject AwayNotice(const std::string& user, bool away, double secondsLeft);
// "AwayReport" to the player who came back: {"hands", "net" (chips won less lost), "seconds"
// away, "chips" on the table now, "inHand": whether he is dealt into the running hand}.
realtime::DataObject AwayReport(const SeatGrace::Away& away, Chips chipsNow, bool inHand);

} // namespace server::rooms
