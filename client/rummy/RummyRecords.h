#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace client::rummy {

// What one response of a Rummy room says, decoded and checked (parallel arrays of one length,
// card codes that are cards). Each record travels with the event that announces it; nothing
// keeps it after.

// "Info": the players in the server's seat order.
struct LoadInfo {
    std::vector<std::string> username;
    std::vector<std::int32_t> playeramount;
    std::vector<bool> isplaying;
    std::vector<bool> dropped;
    std::int32_t bootAmount = 0;
    bool isPrivate = false;
    std::string gameCode;
};

// "SelectDealer".
struct LoadDealer {
    std::string username;
};

// "CollectBoot".
struct LoadBoot {
    std::vector<std::string> username;
    std::int32_t boot = 0;
};

// "playerCard": the deal; a hand this receiver may not see is "".
struct LoadCardDistribute {
    std::vector<std::string> username;
    std::vector<std::string> playerCard;
    std::string jokerCard;
    std::string openCard;
};

// "TurnStatus".
struct LoadTurnStatus {
    std::string username;
    std::int32_t counter = 0;
};

// "PickCard" and "PickOpenCard": the card is "" for those who may not see it.
struct LoadPickCard {
    std::string card;
    std::string username;
};
struct LoadPickOpenCard {
    std::string username;
    std::string card;
};

// "Discard" and "Declare": the card goes face up on the open pile.
struct LoadDiscard {
    std::string username;
    std::string card;
};
struct LoadDeclareData {
    std::string username;
    std::string card;
};

// "DeclareStatus": whose final grouping is awaited.
struct LoadDeclareStatus {
    std::string username;
    std::int32_t counter = 0;
};

// "winner": the losers with their points, and the boot each point costs.
struct LoadWinner {
    std::string winner;
    std::vector<std::string> loosePlayer;
    std::vector<std::int32_t> loosePlayerPoint;
    std::int32_t boot = 0;
};

// "Drop".
struct LoadDrop {
    std::string dropPlayer;
};

// "DirectWinner".
struct LoadDirectWinner {
    std::string username;
};

// "Restart".
struct LoadRestart {};

// "scoreboard": one JSON text per player.
struct LoadScoreboard {
    std::vector<std::string> data;
};

// "DeclarationCheck": the server's verdict on the groups the player holds now.
struct LoadDeclarationCheck {
    bool valid = false;
    std::int32_t points = 0;
};

// "RummyRoom": the room with a free seat.
struct LoadRoomFound {
    std::string room;
};

// "ActionRefused": a request the server did not carry out, and why.
struct LoadActionRefused {
    std::string command;
    std::string message;
};

} // namespace client::rummy
