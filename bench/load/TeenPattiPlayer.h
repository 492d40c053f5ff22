#pragma once

#include "SimPlayer.h"

#include <string>
#include <vector>

namespace load {

// A Teen Patti player at a club table: buys in with his club chips at the seat he was given,
// plays every turn as a cautious person (mostly the least stake, a pack now and then, a show
// or a side show when the hand has gone on), answers side shows, and sits again with what his
// club holds when he is stood up for being short of the boot.
class TeenPattiPlayer final : public SimPlayer {
public:
    using SimPlayer::SimPlayer;

    // The table's room and the seat to ask for; the room is joined at once.
    void SitAt(const std::string& room, int seat, int buyIn);
    bool seated() const { return seated_; }
    // Stood up with too few club chips left to sit again.
    bool busted() const { return busted_; }

    // The club this player belongs to, and whether he manages it (set by the setup).
    std::string clubId;
    bool manager = false;

private:
    void OnTable(const std::string& command, const realtime::DataObject& params,
                 Clock::time_point now) override;
    void TakeTurn();
    void AskSeat();

    std::string room_;
    int seat_ = 0;
    int buyIn_ = 0;
    bool seated_ = false;
    bool asking_ = false;
    bool busted_ = false;
    std::vector<std::string> seats_;
    // The turn being played: its stakes and what it allows.
    bool onTurn_ = false;
    int turnsThisHand_ = 0;
    int leastStake_ = 0;
    bool lowBalance_ = false;
    bool mayShow_ = false;
    bool maySideShow_ = false;
    bool triedPlainStake_ = false;
};

} // namespace load
