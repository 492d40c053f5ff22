#pragma once

namespace client {

/// The "Gameplay" scene: the Teen Patti tables the player holds (up to three, one tab each),
/// the running-table browser that opens a further one, and the way back to the lobby. Its host
/// joins the table room the lobby chose (LobbyManager::roomName).
struct TeenPattiScene {
    static constexpr const char* kName = "Gameplay";
    static void Build();
};

} // namespace client
