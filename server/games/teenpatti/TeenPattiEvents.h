#pragma once

#include "cards/ChipLedger.h"
#include "cards/TableEvents.h"

#include <string>
#include <variant>
#include <vector>

// What a Teen Patti table tells its players. Each event is one response of the table protocol
// (kCommand) with exactly the values it carries; Host events are for the server only. Room-level
// values the engine does not know (balances, private code, restrictions) are added by the room.
namespace server::games::teenpatti {

// Shared with the other game (cards/TableEvents.h).
using server::games::ChipsReleased;
using server::games::HandStarted;
using server::games::SeedRevealed;

struct TableInfo {
    static constexpr const char* kCommand = "i";
    std::vector<std::string> users; // per seat, "" for an empty seat
    std::vector<Chips> amounts;
    std::vector<bool> playing; // dealt into the running hand
    std::vector<bool> sitOut;
    std::vector<bool> folded;
    Chips bootAmount = 0;
    int noOfBlind = 0;
    Chips maxChaal = 0;
    Chips maxPot = 0;
    Chips minBuyIn = 0;
    Chips maxBuyIn = 0;
    bool isGameStarted = false;
    int totalPlayer = 0;
};
struct Dealer {
    static constexpr const char* kCommand = "d";
    std::string user;
};
struct BootCollected {
    static constexpr const char* kCommand = "bc";
    std::vector<std::string> users;
    Chips boot = 0;
};
// One hand string per dealt player; a recipient finds only his own hand filled in.
struct PlayerCards {
    static constexpr const char* kCommand = "pc";
    std::vector<std::string> users;
    std::vector<std::string> hands;
};
struct TurnStatus {
    static constexpr const char* kCommand = "ts";
    std::string user;
    Chips stake = 0;    // "ba": the least the player may put in
    Chips maxStake = 0; // "mba": the most
    bool blind = false;
    bool lowBalance = false;
    int counter = 0;
    bool canShow = false;
    bool canSideShow = false;
    bool timeBank = false; // "tb": the counter counts the player's time bank
};
struct CardSeen {
    static constexpr const char* kCommand = "cs";
    std::string user;
};
struct BetPlaced {
    static constexpr const char* kCommand = "bp";
    std::string user;
    Chips stake = 0;
    bool pack = false;
    bool show = false;
    bool sideShow = false;
};
struct PlayerFolded {
    static constexpr const char* kCommand = "pf";
    std::string user;
};
struct PotAmount {
    static constexpr const char* kCommand = "pa";
    std::vector<std::string> users;
    std::vector<Chips> amounts;
    Chips pot = 0;
};
struct SideShowAsked {
    static constexpr const char* kCommand = "ss";
    std::string from;
    std::string to;
};
struct SideShowRejected {
    static constexpr const char* kCommand = "ssr";
    std::string user;
};
struct SideShowWinner {
    static constexpr const char* kCommand = "ssw";
    std::string winner;
    std::string loser;
};
// Hands turned face up for everybody at a show.
struct HandsShown {
    static constexpr const char* kCommand = "UPlayerCard";
    std::vector<std::string> users;
    std::vector<std::string> hands;
};
struct Winner {
    static constexpr const char* kCommand = "w";
    std::string user;
    Chips amount = 0;
};
struct PlayerHandRecord {
    std::string username;
    bool isFold = false;
    std::string openCard;
    bool isSeen = false;
    Chips amountPlaced = 0;
    bool isWinner = false;
};
// The finished hand for the table's history (Host).
struct HandSummary {
    static constexpr const char* kCommand = "HandSummary";
    int handNumber = 0;
    std::vector<PlayerHandRecord> players;
};
struct Restart {
    static constexpr const char* kCommand = "r";
};
struct UpdatedAmount {
    static constexpr const char* kCommand = "UpdatedAmount";
    std::vector<std::string> users;
    std::vector<Chips> amounts;
};
struct VariationStatus {
    static constexpr const char* kCommand = "VariationStatus";
    std::string username;
    int counter = 0;
};
struct SelectedVariation {
    static constexpr const char* kCommand = "SelectedVariation";
    std::string type;
};
struct RemoveUser {
    static constexpr const char* kCommand = "RemoveUser";
    std::vector<std::string> users;
};

using EventBody =
    std::variant<TableInfo, Dealer, BootCollected, HandStarted, PlayerCards, TurnStatus, CardSeen,
                 BetPlaced, PlayerFolded, PotAmount, SideShowAsked, SideShowRejected,
                 SideShowWinner, HandsShown, Winner, SeedRevealed, HandSummary, Restart,
                 UpdatedAmount, VariationStatus, SelectedVariation, RemoveUser, ChipsReleased>;

using Event = TableEvent<EventBody>;
using server::games::CommandOf;

} // namespace server::games::teenpatti
