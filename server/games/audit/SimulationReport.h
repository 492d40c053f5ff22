#pragma once

#include <string>
#include <vector>

namespace server::games {

// What a simulated run played and every broken rule it found (empty when all held).
struct SimulationReport {
    long hands = 0;     // hands (Teen Patti) or games (Rummy) decided
    long commands = 0;  // commands sent, by bots and by the random actor
    long refused = 0;   // of those, refused by the table
    long showdowns = 0; // Teen Patti shows, or Rummy valid declarations
    long sideShows = 0; // Teen Patti side shows decided
    long wrongDeclarations = 0;
    long events = 0;
    std::vector<std::string> violations;

    void Violation(std::string what) {
        if (violations.size() < 20)
            violations.push_back(std::move(what));
    }
};

} // namespace server::games
