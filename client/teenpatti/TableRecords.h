#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace client {

// What one response of a Teen Patti table room says, decoded and checked (parallel arrays of one
// length). The decoder hands a record to its controller with the call; nothing keeps it after.

// "i": the whole table. The arrays are indexed by the server's seat number; an empty name is an
// empty seat, and their length is the table's seat count.
struct LoadInfoData {
    std::int32_t totalPlayer = 0;
    std::vector<std::string> username;
    std::vector<double> playeramount;
    std::vector<double> balance;
    std::vector<bool> isplaying;
    std::vector<bool> isSitOut;
    std::vector<bool> isFold;
    std::int32_t bootAmount = 0;
    std::int32_t noOfBlind = 0;
    std::int32_t maxChaal = 0;
    std::int32_t maxPot = 0;
    std::int32_t minBuyIn = 0;
    std::int32_t maxBuyIn = 0;
    bool isPrivate = false;
    bool isGameSTarted = false;
    std::string gameCode;
    bool isGpsRetricted = false;
    bool isIpRestricted = false;
    std::string type;
};

// "d": the dealer of the new hand.
struct LoadDealerData {
    std::string username;
};

// "bc": the boot taken from each listed player.
struct LoadBootCollectionData {
    std::vector<std::string> username;
    std::int32_t bootAmount = 0;
};

// "pc" and "UPlayerCard": one hand string per listed player ("" when this receiver may not see it).
struct LoadPlayerCards {
    std::vector<std::string> username;
    std::vector<std::string> playerCards;
};
// "pc": the deal, face down.
struct LoadDealtCards : LoadPlayerCards {};
// "UPlayerCard": hands shown face up (a show, a forced show, a variation's new hands).
struct LoadRevealedCards : LoadPlayerCards {};

// "ts": whose turn, the stake and its limit, and what he may do.
struct LoadTurnStatusData {
    std::string username;
    std::int32_t betamount = 0;
    std::int32_t maxBetAmount = 0;
    bool isblind = false;
    bool islowBalance = false;
    std::int32_t counter = 0;
    bool canShow = false;
    bool canSideShow = false;
    // "tb", optional: `counter` counts the player's time bank, his turn's own time is up.
    bool timeBank = false;
};

// "cs": a player looked at his cards.
struct LoadCardSeenData {
    std::string username;
};

// "bp": a player acted.
struct LoadBetPlacedData {
    std::string username;
    std::int32_t betamount = 0;
    bool isPack = false;
    bool isshow = false;
    bool isSideShow = false;
};

// "pf": a player is out of the hand.
struct LoadPlayerFoldData {
    std::string username;
};

// "w": the winner and what he won.
struct LoadWinnerData {
    std::string username;
    double amount = 0;
};

// "pa": the listed players' chips after a bet, and the pot.
struct LoadPotAmountData {
    std::vector<std::string> username;
    std::vector<double> amount;
    std::int32_t potamount = 0;
};

// "ss": "from" asks "to" for a side show.
struct LoadSideShow {
    std::string from;
    std::string to;
};

// "ssr": the asked player refused.
struct LoadSideShowRejectData {
    std::string username;
};

// "ssw": "username" won the side show, "foldusername" is out.
struct LoadSideShowWinnerData {
    std::string username;
    std::string foldusername;
};

// "r": the hand is over.
struct LoadRestartData {};

// "UpdatedAmount": new chip counts of the listed players.
struct LoadUpdatedAmount {
    std::vector<std::string> username;
    std::vector<double> amount;
};

// "VariationStatus": who chooses this hand's variation, and the seconds left.
struct LoadVariationStatusData {
    std::string username;
    std::int32_t counter = 0;
};

// "SelectedVariation": the variation of this hand.
struct LoadSelectedVariationData {
    std::string type;
};

// "PlayerBalance": the answer to "GetBalance", for the buy-in (isBuy) or the top-up pop-up.
struct LoadPlayerBalanceData {
    bool isBuy = false;
    double balance = 0;
};

// "selectSeat": the server's answer to taking a seat; a refusal carries its reason.
struct LoadSelectSeatData {
    bool status = false;
    std::string message;
};

// "TopUp": the top-up's outcome.
struct LoadTopUpData {
    bool status = false;
    std::string message;
};

// "ActionRefused": the server refused the sender's table request, with its reason.
struct LoadActionRefusedData {
    std::string command;
    std::string message;
};

// "switchTable": the answer to a switch: the room of the table that seats the player, or why
// none does.
struct LoadSwitchTableData {
    bool status = false;
    std::string name;
};

// "RemoveUser": players removed for lack of chips.
struct LoadRemoveUserData {
    std::vector<std::string> users;
};

// "AutoExtensionNotify": minutes before the table closes.
struct LoadAutoExtensionNotifyData {
    std::int32_t remainingTime = 0;
};

// "AutoExtension": the table is being closed.
struct LoadAutoExtensionData {};

// "DisbandRoom": the owner closed the table.
struct LoadDisbandRoomData {};

} // namespace client
