#pragma once

#include "server/storage/Chips.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace server::rooms::teenpatti {

// What each player brought to one table and took off it while the table runs (its session on
// this server), for the live results ("RealTimeResult"). Whole chips, as the engine counts.
class SessionResults {
public:
    // A buy-in or a top-up.
    void BoughtIn(const std::string& user, Chips chips);
    // His chips left the table with him.
    void CashedOut(const std::string& user, Chips chips);

    struct Row {
        std::string user;
        // What he has now (on the table and taken off it) less what he brought; chips in a
        // running hand's pot count as spent until it is decided.
        Chips won = 0;
        Chips buyIn = 0;
    };
    // Everyone who sat here this session: the seated players in seat order (`seats`, "" for an
    // empty seat) with `onTable` chips each, then those who left, in the order they first sat.
    std::vector<Row> Rows(const std::vector<std::string>& seats,
                          const std::function<Chips(const std::string&)>& onTable) const;

private:
    struct Figures {
        Chips buyIn = 0;
        Chips cashedOut = 0;
        int order = 0;
    };
    std::map<std::string, Figures> figures_;
};

} // namespace server::rooms::teenpatti
