#pragma once

#include "audit/SimulationReport.h"

#include <cstdint>

namespace server::games {

// Plays Rummy games with bots and a random actor (random picks, discards, drops, declarations
// and groupings, stand-ups) on a virtual clock, checking chip conservation and that no event
// carried a hidden card (another player's hand, a closed pick) to a user who may not see it.
class RummySimulation {
public:
    struct Options {
        int players = 4;          // 2 to 6
        double randomRate = 0.05; // chance per step that a random command is sent
        std::uint64_t seed = 1;
    };

    explicit RummySimulation(Options options) : options_(options) {}
    SimulationReport Run(long games);

private:
    Options options_;
};

} // namespace server::games
