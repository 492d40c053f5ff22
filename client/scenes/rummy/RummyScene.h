#pragma once

namespace client::rummy {

/// The Rummy table screen: the seats around the table with the local player at the bottom left,
/// the closed deck, the open pile and the wild joker in the middle, the hand along the bottom,
/// the hand panel's buttons, the scoreboard, and the way back to the lobby. On opening it
/// enters the Rummy zone and a room with a free seat (SFSGame::Testing).
struct RummyScene {
    static constexpr const char* kName = "Rummy";
    static void Build();
};

} // namespace client::rummy
