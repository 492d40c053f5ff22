#pragma once

#include "cards/ChipLedger.h"

#include <string>
#include <variant>
#include <vector>

// What players (people and bots alike) ask of a Rummy table, one struct per request.
namespace server::games::rummy {

struct SitDown { // joining the table with chips; the first free seat is taken
    std::string user;
    Chips buyIn = 0;
};
struct StandUp { // leaving; in a running game it counts as a drop
    std::string user;
};
struct PickClosed { // "PickCard"
    std::string user;
};
struct PickOpen { // "PickOpenCard"
    std::string user;
};
struct DiscardCard { // "Discard"
    std::string user;
    std::string card;
};
struct DeclareCard { // "Declare"
    std::string user;
    std::string card;
};
struct FinalDeclare { // "FinaDeclare"
    std::string user;
    std::vector<std::string> cards; // group list
};
struct SubmitCards { // "SubmitCard"
    std::string user;
    std::vector<std::string> cards;
};
struct DropGame { // "Drop"
    std::string user;
};

using Command = std::variant<SitDown, StandUp, PickClosed, PickOpen, DiscardCard, DeclareCard,
                             FinalDeclare, SubmitCards, DropGame>;

} // namespace server::games::rummy
