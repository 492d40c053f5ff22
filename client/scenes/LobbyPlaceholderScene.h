#pragma once

namespace client {

/// Stands in for the "Lobby" scene until the lobby is built: it says so, shows the signed-in
/// player's name and balance from MyInfo, and signs out (zone logout, disconnect, back to
/// "Login").
struct LobbyPlaceholderScene {
    static constexpr const char* kName = "Lobby";
    static void Build();
    /// What the sign-out button does.
    static void SignOut();
};

} // namespace client
