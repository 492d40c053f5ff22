#pragma once

#include "cards/ChipLedger.h"
#include "cards/TableEvents.h"

#include <string>
#include <variant>
#include <vector>

// What a Rummy table tells its players: one struct per response of the table protocol (kCommand)
// with exactly its values; Host events are for the server only.
namespace server::games::rummy {

// Shared with the other game (cards/TableEvents.h).
using server::games::ChipsReleased;
using server::games::HandStarted;
using server::games::SeedRevealed;

struct TableInfo {
    static constexpr const char* kCommand = "Info";
    std::vector<std::string> username; // seated players in seat order
    std::vector<Chips> amount;
    std::vector<bool> isPlaying;
    std::vector<bool> dropped;
    Chips bootAmount = 0;
};
struct SelectDealer {
    static constexpr const char* kCommand = "SelectDealer";
    std::string username;
};
struct CollectBoot {
    static constexpr const char* kCommand = "CollectBoot";
    std::vector<std::string> username;
    Chips boot = 0;
};
// The deal; a recipient finds only his own hand string filled in.
struct PlayerCard {
    static constexpr const char* kCommand = "playerCard";
    std::vector<std::string> username;
    std::vector<std::string> playerCard;
    std::string jokerCard;
    std::string openCard;
};
struct TurnStatus {
    static constexpr const char* kCommand = "TurnStatus";
    std::string username;
    int counter = 0;
};
// A card from the closed deck: the card is filled in for the picker only.
struct PickCard {
    static constexpr const char* kCommand = "PickCard";
    std::string card;
    std::string username;
};
struct PickOpenCard {
    static constexpr const char* kCommand = "PickOpenCard";
    std::string username;
    std::string card;
};
struct Discard {
    static constexpr const char* kCommand = "Discard";
    std::string username;
    std::string card;
};
struct Declare {
    static constexpr const char* kCommand = "Declare";
    std::string username;
    std::string card;
};
struct DeclareStatus {
    static constexpr const char* kCommand = "DeclareStatus";
    std::string username;
    int counter = 0;
};
struct Drop {
    static constexpr const char* kCommand = "Drop";
    std::string username;
};
struct DirectWinner {
    static constexpr const char* kCommand = "DirectWinner";
    std::string username;
};
struct ScoreboardData {
    std::string username;
    int points = 0;
    bool isDropped = false;
    bool isWinner = false;
    bool wrongDeclaration = false;
    std::vector<std::string> cards; // group list
};
// One result per player; the room sends each as a JSON text under "playerData".
struct Scoreboard {
    static constexpr const char* kCommand = "scoreboard";
    std::vector<ScoreboardData> playerData;
};
struct Winner {
    static constexpr const char* kCommand = "winner";
    std::string winnerName;
    std::vector<std::string> loosePlayer;
    Chips boot = 0;
    std::vector<int> loosePoints;
};
struct Restart {
    static constexpr const char* kCommand = "Restart";
};

using EventBody =
    std::variant<TableInfo, SelectDealer, CollectBoot, HandStarted, PlayerCard, TurnStatus,
                 PickCard, PickOpenCard, Discard, Declare, DeclareStatus, Drop, DirectWinner,
                 SeedRevealed, Scoreboard, Winner, Restart, ChipsReleased>;

using Event = TableEvent<EventBody>;
using server::games::CommandOf;

} // namespace server::games::rummy
