#pragma once

namespace engine {
class GameObject;
}

namespace client {
class LobbyManager;
class MenuManager;
} // namespace client

namespace client::lobby {

/// The daily rewards (client/rewards `Rewards`): seven day tiles with their chips and ticks,
/// the collect button that shows the countdown while the next day is not due, and the player's
/// referral code; opened from the top bar's "Rewards" button, it asks the server when it opens.
struct RewardsSection {
    static constexpr int kDays = 7;
    static void Build(LobbyManager& lobby, MenuManager& menu, engine::GameObject* bar);
};

} // namespace client::lobby
