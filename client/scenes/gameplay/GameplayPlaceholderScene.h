#pragma once

namespace client {

/// The "Gameplay" scene until the tables are built: it names the table room the lobby sent the
/// player to (LobbyManager::roomName) and takes him back to the lobby.
struct GameplayPlaceholderScene {
    static constexpr const char* kName = "Gameplay";
    static void Build();
};

} // namespace client
