#pragma once

namespace client::lobby {

/// The "Lobby" scene: the top bar, the menu with the club column and its sections (tables,
/// table creation, settings, how to play, the club screens' slots), the retry pop-up and the
/// shared overlays, driven by the LobbyManager on "Canvas".
struct LobbyScene {
    static constexpr const char* kName = "Lobby";
    static void Build();
};

} // namespace client::lobby
