#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server::tables {

// A table as the creation form asks for it ("JoinTable" with "tablename"), chips in whole chips.
struct TableForm {
    int boot = 0;
    int buyIn = 0;
    int turnTime = 0;
    int fee = 0;
    int minimumPlayers = 0;
    int maximumPlayers = 0;
    // Seconds.
    int autoExtension = 0;
    // Empty when the form sent none.
    std::string type;
    // Seats bots may fill; a person always finds one more.
    int botSeats = 0;
};

// What a table may be made with: the steps and ranges the client's creation form offers
// (client/lobby/README.md, "Scene values"), one server setting. Boot step k goes with buy-in
// step k.
struct TableChoices {
    std::vector<int> boots = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    std::vector<int> buyIns = {200, 400, 1000, 2000, 4000, 10000, 20000, 40000, 100000};
    std::vector<int> turnTimes = {15, 20, 30};
    std::vector<int> fees = {0, 1, 2, 3, 5, 10};
    int fewestMinimumPlayers = 2;
    int mostMinimumPlayers = 5;
    int fewestSeats = 4;
    int mostSeats = 6;
    // Whole minutes up to this many, sent as seconds; 0 is none.
    int mostExtensionMinutes = 10;
    // A form without a type makes this one.
    std::string defaultType = "Classic";
    std::vector<std::string> types = {"Classic", "NoLimit", "Private", "Variation"};
    // Characters of a table's name.
    std::size_t mostNameCharacters = 32;

    // Why the form asks for a table these choices do not offer, as the player reads it, in the
    // order the form's fields come; none when every value is offered. Texts are built from
    // the choices, so they always say what is offered.
    std::optional<std::string> Refusal(const TableForm& form) const;
    // Why `name` (spaces at its ends already cut) cannot name a table.
    std::optional<std::string> NameRefusal(const std::string& name) const;
};

} // namespace server::tables
