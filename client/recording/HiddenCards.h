#pragma once

#include "client/recording/RecordingFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace client::recording {

// A message that showed the recording's player cards he may not see.
struct CardLeak {
    // Its place among the recording's messages (0 first).
    std::size_t entry = 0;
    std::string what;
};

// Every message the client received that carried another player's hidden cards. The player is
// the one the client was logged in as (his LoginOk). Teen Patti: a deal ("pc") shows him his own
// hand alone, a show ("UPlayerCard") turns up only hands still in the hand (dealt in by "bc",
// not packed "pf" nor put out by a side show "ssw"), and the hand history ("GetHandDetail")
// shows nobody else's hand that was packed. Rummy: a deal ("playerCard") shows him his
// own hand alone, a closed-deck pick ("PickCard") shows its card to the picker alone. The
// result ("scoreboard") shows every hand, as it should.
std::vector<CardLeak> FindCardLeaks(const std::vector<Entry>& entries);

} // namespace client::recording
