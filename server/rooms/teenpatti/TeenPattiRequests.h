#pragma once

#include "cards/Result.h"
#include "realtime/DataObject.h"
#include "teenpatti/TeenPattiCommands.h"

#include <string>
#include <variant>
#include <vector>

namespace server::rooms::teenpatti {

// The table requests the room answers itself before (or instead of) the engine: those that move
// chips between the club and the table, and the sit-out switch.
struct AskBalance { // "GetBalance"
    bool buyIn = false;
};
struct TakeSeat { // "selectSeat"
    int seat = 0;
    games::Chips buyIn = 0; // whole chips
    double longitude = 0;
    double latitude = 0;
};
struct AddChips {            // "TopUp"
    games::Chips amount = 0; // whole chips
};
struct SwitchSitOut { // "SitOut": sits out, or back in when sitting out already
};
struct MoveTable { // "switchTable": a seat at another table of the same kind
};
struct RemoveTable { // "RemoveRoom": the creator closes the table
};
struct AskHandDetail { // "GetHandDetail": the table's past hands
    int before = 0;    // a page of the hands numbered below it; 0 for the newest
};
struct AskResults { // "RealTimeResult": the live results
};
struct AskRules { // "TableRules": the rules the table plays by
};

using Request = std::variant<AskBalance, TakeSeat, AddChips, SwitchSitOut, MoveTable, RemoveTable,
                             AskHandDetail, AskResults, AskRules, games::teenpatti::Command>;

// Every command of a Teen Patti table room.
const std::vector<std::string>& RequestCommands();

// The request `command` with `params` makes, acting for `user` (the server's name of the
// sender: a name among the keys is never read). Refused with RequestParams' text for a missing
// or mistyped key.
games::Result<Request> ReadRequest(const std::string& command, const realtime::DataObject& params,
                                   const std::string& user);

} // namespace server::rooms::teenpatti
