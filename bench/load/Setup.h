#pragma once

#include "LoadOptions.h"
#include "RummyPlayer.h"
#include "TeenPattiPlayer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace realtime {
class NetworkThread;
}

namespace load {

// The players and how far the setup brought them.
struct Crowd {
    std::vector<std::unique_ptr<SimPlayer>> players;
    std::vector<TeenPattiPlayer*> teenPatti;
    std::vector<RummyPlayer*> rummy;
    std::vector<std::shared_ptr<realtime::NetworkThread>> network;
    // One per loader thread; player i reports to stats[i % loaders].
    std::vector<LoadStats> stats;
    int teenPattiTables = 0;
    int clubs = 0;
    int rummyRooms = 0;

    int Failed() const;
};

// One step of the setup and what it took.
struct Step {
    std::string name;
    double seconds = 0;
    int done = 0;  // players that got through it
    int asked = 0; // players that tried
};

// The setup of a run, step by step: each returns what it did; players that fail a step are
// left out of the next ones (and counted).
class Setup {
public:
    Setup(const LoadOptions& options, Crowd& crowd, std::string host, std::uint16_t port);

    // The run's players, named after `tag`, connected and logged into the lobby's zone.
    Step Connect(const std::string& tag);
    // Every player a new account, at most `inFlight` sign-ups at once; their times in `ms`.
    Step SignUp(int inFlight, std::vector<double>& ms);
    // "ClubDetails" (the demo club is there) and "GetRunningTables" of the demo club.
    Step Lobby();
    // Load clubs for the Teen Patti players: made, banked, joined, chips sent out, tables made.
    Step Clubs(const std::string& tag);
    // Teen Patti players sit at their club's tables.
    Step SeatTeenPatti();
    // Rummy players move to the Rummy zone and sit where "FindRummyRoom" sends them.
    Step SeatRummy();

    // Pumps every player until `done` holds for each that has not failed, or `seconds` pass.
    bool PumpUntil(const std::function<bool(SimPlayer&)>& done, double seconds);

private:
    template <class Players> static int CountFailed(const Players& players) {
        return static_cast<int>(std::count_if(players.begin(), players.end(),
                                              [](const auto& p) { return p->failed(); }));
    }

    const LoadOptions& options_;
    Crowd& crowd_;
    std::string host_;
    std::uint16_t port_;
};

} // namespace load
