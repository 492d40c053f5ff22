#pragma once

namespace client {
class ClubDetail;
class LobbyManager;
class MenuManager;
} // namespace client

namespace client::lobby {

/// The lobby's default section: the selected club's header (its name, id and chips, then the
/// manager's controls or the member's panel; a hint to pick a club while none is open), the
/// type, running-only and free-seat filters, the scrolled list of the club's running tables,
/// the quick-join tiles and the private-table box.
struct TablesSection {
    static ClubDetail* Build(LobbyManager& lobby, MenuManager& menu);
};

} // namespace client::lobby
