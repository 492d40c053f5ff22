#pragma once

#include "SimPlayer.h"

#include <string>
#include <vector>

namespace load {

// A Rummy player: finds a room with a seat ("FindRummyRoom"), is seated there with a buy-in
// from his balance, and plays every turn as a person who never declares: he picks from the
// closed deck and throws the card picked, drops now and then, and hands his cards in as they
// are when another declared.
class RummyPlayer final : public SimPlayer {
public:
    using SimPlayer::SimPlayer;

    void FindRoom();
    // The room he was sent to and joined.
    const std::string& room() const { return room_; }
    bool seated() const { return seated_; }

private:
    void OnTable(const std::string& command, const realtime::DataObject& params,
                 Clock::time_point now) override;
    void OnZone(const std::string& command, const realtime::DataObject& params,
                Clock::time_point now) override;
    void TakeTurn();
    void Throw(const std::string& card);

    std::string room_;
    bool seated_ = false;
    bool onTurn_ = false;
    bool dealtIn_ = false;
    bool submitted_ = false;
    std::vector<std::string> hand_;
};

} // namespace load
