/*
 * Plays simulated games at several table sizes and fails on any broken rule the simulation
 * reports. Each run gets its options, plays the requested number of hands and returns one report,
 * from which both the violations and the counts of what happened are checked.
 */
#include "audit/RummySimulation.h"
#include "audit/TeenPattiSimulation.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace server::games;

namespace {

// The test suite plays a few thousand hands; games_soak (bench/games) plays 100,000 of each.
constexpr long kTeenPattiHands = 5000;
constexpr long kRummyGames = 300;

// Failures added here are not fatal, so the whole list is shown and the caller still checks its
// counts.
void ExpectClean(const SimulationReport& r) {
    for (const std::string& v : r.violations)
        ADD_FAILURE() << v;
}

} // namespace

TEST(GameProperties, TeenPattiHandsConserveChipsAndHideCards) {
    for (int players : {2, 4, 6}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        TeenPattiSimulation::Options options;
        options.players = players;
        options.seed = std::uint64_t(players);
        // Integer division asks for 1666 hands at each of the three table sizes.
        const SimulationReport r = TeenPattiSimulation(options).Run(kTeenPattiHands / 3);
        ExpectClean(r);
        std::printf(
            "%d players: %ld hands, %ld commands (%ld refused), %ld shows, %ld side shows\n",
            players, r.hands, r.commands, r.refused, r.showdowns, r.sideShows);
        EXPECT_GE(r.hands, kTeenPattiHands / 3);
        // The counts guard against an empty success: a run without shows or refused commands would
        // report no violations in those paths simply by not reaching them.
        EXPECT_GT(r.showdowns, 0);
        EXPECT_GT(r.refused, 0);
        if (players > 2) {
            EXPECT_GT(r.sideShows, 0);
        }
    }
}

TEST(GameProperties, RummyGamesConserveChipsAndHideCards) {
    for (int players : {2, 6}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        RummySimulation::Options options;
        options.players = players;
        options.seed = std::uint64_t(players);
        const SimulationReport r = RummySimulation(options).Run(kRummyGames / 2);
        ExpectClean(r);
        std::printf("%d players: %ld games, %ld commands (%ld refused), %ld declarations, "
                    "%ld wrong\n",
                    players, r.hands, r.commands, r.refused, r.showdowns, r.wrongDeclarations);
        EXPECT_GE(r.hands, kRummyGames / 2);
        EXPECT_GT(r.showdowns, 0);
        EXPECT_GT(r.wrongDeclarations, 0);
    }
}
