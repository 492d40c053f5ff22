#pragma once

#include "server/rooms/SeatGrace.h"
#include "teenpatti/TeenPattiSettings.h"

#include <cstdint>
#include <string>

namespace server::rooms::teenpatti {

// What a Teen Patti table room is: its club, the ledger's id of its stakes, its rules (amounts
// in whole chips, as the table protocol's ints carry them) and what "i" says of it besides.
struct TableSetup {
    std::int64_t club = 0;
    // The owner of its players' table-stake places in the ledger; unique among open tables.
    std::int64_t tableId = 0;
    games::TeenPattiSettings settings;
    // "gps": a seat needs the player's location, at least `gpsMetres` from every seated player's.
    bool gps = false;
    double gpsMetres = 0;
    // "ip": one seat per network address.
    bool ip = false;
    bool isPrivate = false;
    std::string gameCode;
    // "Classic", "NoLimit", "Private" or "Variation".
    std::string type = "Classic";
    // How many seats server-run players (TableBots) fill when a person sits down; 0: none.
    int botSeats = 0;
    // The account that may remove the table ("RemoveRoom"); 0: nobody.
    std::int64_t creator = 0;
    // Table seconds after which the table closes itself; 0: never.
    int closesAfterSeconds = 0;
    // How long a player whose connection went keeps his seat (table seconds); 0: not at all.
    double awaySeconds = SeatGrace::kDefaultSeconds;
};

} // namespace server::rooms::teenpatti
