#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace client {
class LobbyManager;
class MenuManager;
} // namespace client

namespace client::lobby {

/// The bar along the top of the lobby: the player's picture, name and chips, the app's name,
/// "How to play", "Settings", sign-out and the signal bars ("TopBar/Signal").
struct LobbyTopBar {
    static engine::GameObject* Build(engine::GameObject* canvas, LobbyManager& lobby,
                                     MenuManager& menu);
    /// The player's picture: one of the app's avatars, the same for a name on every start.
    static int AvatarOf(const std::string& username);
};

} // namespace client::lobby
