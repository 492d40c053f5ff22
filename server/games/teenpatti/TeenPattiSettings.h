#pragma once

#include "cards/ChipLedger.h"
#include "teenpatti/HandRanker.h"
#include "teenpatti/VariationType.h"

namespace server::games {

// The rules of one Teen Patti table. Zero for maxChaal, maxPot or noOfBlind means no limit.
struct TeenPattiSettings {
    int seats = 6;         // 4, 5 or 6
    int minPlayers = 2;    // players who can play before a hand starts, 2 to seats
    Chips bootAmount = 10; // taken from every player at the start of a hand; the first stake
    int noOfBlind = 4;     // blind turns a player may play before he must see his cards
    Chips maxChaal = 0;    // highest stake (a blind bet); a seen bet is at most twice it
    Chips maxPot = 0;      // above the boots of a full table; reaching it shows all hands
    Chips minBuyIn = 100;
    Chips maxBuyIn = 10000;
    RunOrder runOrder = RunOrder::AceKingQueenFirst;
    VariationType variation = VariationType::None; // played when nobody chooses
    bool dealerChoosesVariation = false;
    int houseFeePercent = 0; // of every pot, moved to the house before the winners are paid

    int turnSeconds = 15;      // the turn counter runs from this down to 0, then the player packs
    int timeBankSeconds = 0;   // each seat's time bank, spent before that pack (TimeBanks); 0: none
    int sideShowSeconds = 10;  // time to answer a side show; no answer refuses it
    int variationSeconds = 10; // time for the dealer to choose a variation
    int startSeconds = 3;      // pause before a hand once two players can play
    int resultSeconds = 4;     // winner shown before the table restarts

    // Why these settings cannot make a table, or empty when they can.
    std::string Problem() const;
};

} // namespace server::games
