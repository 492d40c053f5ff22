#pragma once

#include "cards/ChipLedger.h"

#include <string>
#include <variant>

// What players (people and bots alike) ask of a Teen Patti table, one struct per request.
namespace server::games::teenpatti {

struct SitDown { // "selectSeat"
    std::string user;
    int seat = 0;
    Chips buyIn = 0;
};
struct TopUp { // "TopUp"
    std::string user;
    Chips amount = 0;
};
struct StandUp { // "StandUp"
    std::string user;
};
struct SitOut { // "SitOut"
    std::string user;
};
struct SitIn { // taking the seat again after sitting out
    std::string user;
};
struct PlaceBet { // "bp"
    std::string user;
    Chips stake = 0;
    bool pack = false;
    bool show = false;
    bool sideShow = false;
};
struct SeeCards { // "cs"
    std::string user;
};
struct AnswerSideShow { // "ssa"
    std::string user;
    bool accepted = false;
};
struct SelectVariation { // "OnVariationSelected"
    std::string user;
    std::string type;
};

using Command = std::variant<SitDown, TopUp, StandUp, SitOut, SitIn, PlaceBet, SeeCards,
                             AnswerSideShow, SelectVariation>;

} // namespace server::games::teenpatti
