#pragma once

#include "audit/SimulationReport.h"

#include <cstdint>

namespace server::games {

// Plays Teen Patti hands with bots and a random actor that sends arbitrary, often invalid,
// commands (bets out of range, shows, side shows, stand-ups, top-ups, variations), on a virtual
// clock. After every step it checks that no chip was created or destroyed and that no event
// carried a card to a user who may not see it.
class TeenPattiSimulation {
public:
    struct Options {
        int players = 5;          // 2 to 6
        double randomRate = 0.15; // chance per step that a random command is sent
        std::uint64_t seed = 1;
    };

    explicit TeenPattiSimulation(Options options) : options_(options) {}
    SimulationReport Run(long hands);

private:
    Options options_;
};

} // namespace server::games
