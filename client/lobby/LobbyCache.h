#pragma once

#include <string>
#include <vector>

namespace client {

// The last answers the lobby received, kept across scene loads so a filter change rebuilds the
// table list without asking again. Each answer replaces its list; a new engine empties both.
struct LobbyCache {
    // One ClubDetails JSON text per club.
    static std::vector<std::string> clubTexts;
    // One RunningTableData JSON text per table.
    static std::vector<std::string> runningTableTexts;
};

} // namespace client
