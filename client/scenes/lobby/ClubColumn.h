#pragma once

namespace client {
class LobbyManager;
class MenuManager;
} // namespace client

namespace client::lobby {

/// The club column, the menu's fixed child: "My clubs", the scrolled list of the player's clubs
/// (a row picks its club), the note shown while he has none, and the buttons that open the
/// create-club and join-club sections.
struct ClubColumn {
    static void Build(LobbyManager& lobby, MenuManager& menu);
};

} // namespace client::lobby
