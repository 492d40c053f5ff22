// games_soak [hands]: plays the audited bot games (with the random actor) for 100,000 hands of
// Teen Patti and 100,000 games of Rummy unless told otherwise, and fails on any broken rule.
#include "audit/RummySimulation.h"
#include "audit/TeenPattiSimulation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace server::games;

namespace {

// Passes only when no rule was broken and the run reached the number asked for, so one that stops
// early fails even without violations.
bool Report(const char* game, long asked, const SimulationReport& r, double seconds) {
    std::printf("%s: %ld of %ld in %.1f s (%.0f per second), %ld commands, %ld refused, %ld "
                "shows or declarations, %ld side shows, %ld wrong declarations, %zu violations\n",
                game, r.hands, asked, seconds, double(r.hands) / seconds, r.commands, r.refused,
                r.showdowns, r.sideShows, r.wrongDeclarations, r.violations.size());
    for (const std::string& v : r.violations)
        std::printf("  %s\n", v.c_str());
    return r.violations.empty() && r.hands >= asked;
}

template <class Simulation> bool Soak(const char* game, long count) {
    bool clean = true;
    // The division by 5 below relies on this list having five entries.
    const int tables[] = {2, 3, 4, 5, 6};
    for (int players : tables) {
        typename Simulation::Options options;
        options.players = players;
        // Fixed seeds, 1002 for two players up to 1006 for six, so a repeated soak starts from the
        // same ones.
        options.seed = std::uint64_t(1000 + players);
        // Rounds down: 100,003 gives 20,000 hands per table size and drops the remaining 3.
        const long share = count / 5;
        const auto start = std::chrono::steady_clock::now();
        const SimulationReport r = Simulation(options).Run(share);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string name = std::string(game) + " " + std::to_string(players) + " players";
        // Report stands on the left so that it still runs, and prints, after an earlier table size
        // has failed.
        clean = Report(name.c_str(), share, r, seconds) && clean;
    }
    return clean;
}

} // namespace

int main(int argc, char** argv) {
    // atol gives 0 for text that is not a number, which then ends in the usage message and exit
    // code 2.
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: games_soak [hands of each game]\n");
        return 2;
    }
    // Both games are played before the results are combined, so a failure in the first does not
    // skip the second.
    const bool teenPatti = Soak<TeenPattiSimulation>("Teen Patti", count);
    const bool rummy = Soak<RummySimulation>("Rummy", count);
    return teenPatti && rummy ? 0 : 1;
}
