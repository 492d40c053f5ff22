#pragma once

namespace client {
class ClubDetail;
class MenuManager;
} // namespace client

namespace client::lobby {

// The club membership forms in their sections: create a club, ask to join one, ask for the
// club's chips, leave the club, disband it. Each goes back to the tables once the server
// accepted it; leaving and disbanding also hide the club's header.
struct ClubFormSections {
    static void Build(MenuManager& menu, ClubDetail& header);
};

} // namespace client::lobby
