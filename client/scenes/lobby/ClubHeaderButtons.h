#pragma once

namespace client {
class ClubDetail;
class MenuManager;
} // namespace client

namespace client::lobby {

// The club screens' buttons in the club header. The manager's panel becomes a grid of six:
// create table and chip counter (the tables section's), members, trade records, statistics,
// disband; the member's panel holds ask for chips, his trade record and leave.
struct ClubHeaderButtons {
    static void Build(ClubDetail& header, MenuManager& menu);
};

} // namespace client::lobby
