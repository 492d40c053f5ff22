/*
 * Brings a crowd of simulated players from nothing to seated, one step at a time. A step sends
 * requests for its players, then calls PumpUntil, which drives all the clients from the calling
 * thread until each has its answer, has failed or time runs out. Failure is the state shared
 * between steps: a failed player stays in the crowd and is still pumped, but no wait depends on
 * it. The steps build on each other: connecting, signing up, the lobby, and clubs before Teen
 * Patti seats.
 */
#include "Setup.h"

#include "SetupSupport.h"
#include "realtime/NetworkThread.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace load {

namespace {

constexpr const char* kDemoClub = "Marigolds Demo Club";

// The "ClubId" of a club record (JSON text) naming `club`, or "".
std::string ClubIdIn(const std::vector<std::string>& records, const std::string& club) {
    for (const auto& record : records) {
        // A plain text search for the quoted name, so the record is not parsed. The key below has
        // to appear without spaces around its colon; from {"ClubId":"c1","Name":"X"} the result is
        // c1.
        if (record.find("\"" + club + "\"") == std::string::npos) {
            continue;
        }
        const std::string key = "\"ClubId\":\"";
        const auto at = record.find(key);
        if (at != std::string::npos) {
            const auto start = at + key.size();
            return record.substr(start, record.find('"', start) - start);
        }
    }
    return "";
}

} // namespace

int Crowd::Failed() const {
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [](const auto& p) { return p->failed(); }));
}

// The options and the crowd are held by reference and have to outlive this object.
Setup::Setup(const LoadOptions& options, Crowd& crowd, std::string host, std::uint16_t port)
    : options_(options), crowd_(crowd), host_(std::move(host)), port_(port) {}

// The deadline is checked after a full pass, so even 0 seconds pumps everyone once. An empty crowd
// returns true at once.
bool Setup::PumpUntil(const std::function<bool(SimPlayer&)>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        bool all = true;
        const auto now = Clock::now();
        for (auto& player : crowd_.players) {
            player->Pump(now);
            // Short-circuits: after the first player that is not ready, `done` is not called for
            // the rest of the pass, so it should only test and not change anything. The pumping
            // above still reaches everyone.
            all = all && (player->failed() || done(*player));
        }
        if (all) {
            return true;
        }
        if (now > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

Step Setup::Connect(const std::string& tag) {
    const auto start = Clock::now();
    for (int i = 0; i < options_.networkThreads; ++i) {
        crowd_.network.push_back(std::make_shared<realtime::NetworkThread>());
    }
    // Sized before the loop because players keep pointers into this vector; a later resize could
    // leave them dangling.
    crowd_.stats.resize(static_cast<std::size_t>(options_.loaders));
    // With 100 players and a share of 0.3 this is 30: players 0 to 69 play Teen Patti and 70 to 99
    // Rummy.
    const int rummy = static_cast<int>(std::lround(options_.players * options_.rummyShare));
    for (int i = 0; i < options_.players; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ld%s_%04d", tag.c_str(), i);
        // Spreads the players over the network threads in turn; the modulo needs at least one
        // thread, and the one for the stats below at least one loader.
        const auto& network = crowd_.network[static_cast<std::size_t>(i) % crowd_.network.size()];
        // Players of a run get neighbouring but different seeds: seed 1 gives player 5 the value
        // 7924. The same options therefore repeat the same random sequences.
        const unsigned seed = options_.seed * 7919u + static_cast<unsigned>(i);
        std::unique_ptr<SimPlayer> player;
        if (i < options_.players - rummy) {
            auto tp = std::make_unique<TeenPattiPlayer>(i, name, network, seed);
            // A plain pointer for the typed list; crowd_.players takes ownership below.
            crowd_.teenPatti.push_back(tp.get());
            player = std::move(tp);
        } else {
            auto r = std::make_unique<RummyPlayer>(i, name, network, seed);
            crowd_.rummy.push_back(r.get());
            player = std::move(r);
        }
        player->set_stats(&crowd_.stats[static_cast<std::size_t>(i % options_.loaders)]);
        player->set_think(options_.thinkMinMs, options_.thinkMaxMs);
        player->Connect(host_, port_);
        crowd_.players.push_back(std::move(player));
    }
    PumpUntil([](SimPlayer& p) { return p.zone() == kLobbyZone; }, 120);
    return {"connect and zone login", SecondsSince(start), options_.players - crowd_.Failed(),
            options_.players};
}

Step Setup::SignUp(int inFlight, std::vector<double>& ms) {
    const auto start = Clock::now();
    const int before = crowd_.Failed();
    std::size_t next = 0;
    int running = 0;
    std::vector<bool> sent(crowd_.players.size(), false);
    // Signed in and failed both last, so without this mark a player would be counted again on each
    // pass.
    std::vector<bool> counted(crowd_.players.size(), false);
    const auto deadline = start + std::chrono::seconds(600);
    int finished = 0;
    const int total = static_cast<int>(crowd_.players.size());
    while (finished < total && Clock::now() < deadline) {
        while (running < inFlight && next < crowd_.players.size()) {
            auto& player = *crowd_.players[next];
            sent[next] = true;
            if (!player.failed()) {
                player.SignUp();
                ++running;
            }
            ++next;
        }
        const auto now = Clock::now();
        // Players whose turn has not come are pumped as well, so a connection lost in the meantime
        // shows before their sign-up is sent.
        for (std::size_t i = 0; i < crowd_.players.size(); ++i) {
            auto& player = *crowd_.players[i];
            player.Pump(now);
            if (!counted[i] && (player.failed() || (sent[i] && player.signedIn()))) {
                counted[i] = true;
                ++finished;
                if (sent[i] && player.signedIn()) {
                    ms.push_back(player.signUpMs());
                }
                if (sent[i]) {
                    --running;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (auto& player : crowd_.players) {
        if (!player->signedIn()) {
            // Catches those still waiting at the deadline. Fail keeps the first reason, so players
            // that failed earlier are not relabelled.
            player->Fail("sign-up not done");
        }
    }
    return {"sign-up (argon2id at the server's own cost)", SecondsSince(start),
            total - crowd_.Failed(), total - before};
}

Step Setup::Lobby() {
    const auto start = Clock::now();
    const int asked = static_cast<int>(crowd_.players.size()) - crowd_.Failed();
    for (auto& player : crowd_.players) {
        if (!player->failed()) {
            player->Send("ClubDetails", realtime::DataObject());
        }
    }
    PumpUntil([](SimPlayer& p) { return p.Answers("ClubDetails") > 0; }, 120);
    for (auto& player : crowd_.players) {
        if (player->failed()) {
            continue;
        }
        const auto* answer = player->Last("ClubDetails");
        const auto* records =
            answer ? answer->TryGet<std::vector<std::string>>("clubDetails") : nullptr;
        const std::string demo = records ? ClubIdIn(*records, kDemoClub) : "";
        // Also reached when no answer came in time, as `records` is null then.
        if (demo.empty()) {
            player->Fail("the demo club is not in ClubDetails");
            continue;
        }
        realtime::DataObject p;
        p.PutUtfString("clubid", demo);
        player->Send("GetRunningTables", p);
    }
    PumpUntil([](SimPlayer& p) { return p.Answers("GetRunningTables") > 0; }, 120);
    for (auto& player : crowd_.players) {
        // A player that timed out has no answer, so Status is false and the reason reads "no
        // answer".
        if (!player->failed() && !Status(*player, "GetRunningTables")) {
            player->Fail("GetRunningTables: " + Message(*player, "GetRunningTables", "message"));
        }
    }
    return {"lobby: ClubDetails (demo club joined), GetRunningTables", SecondsSince(start),
            static_cast<int>(crowd_.players.size()) - crowd_.Failed(), asked};
}

// Sends no request itself: tables and seats were handed out through SitAt in Clubs, which has to
// run first. A busted player ends the wait but is not counted as seated by that.
Step Setup::SeatTeenPatti() {
    const auto start = Clock::now();
    auto& players = crowd_.teenPatti;
    const int asked = static_cast<int>(players.size()) - CountFailed(players);
    PumpUntil(
        [](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            return !tp || tp->seated() || tp->busted();
        },
        120);
    int seated = 0;
    for (auto* player : players) {
        seated += player->seated() ? 1 : 0;
    }
    return {"Teen Patti: seated at club tables", SecondsSince(start), seated, asked};
}

Step Setup::SeatRummy() {
    const auto start = Clock::now();
    auto& players = crowd_.rummy;
    const int asked = static_cast<int>(players.size()) - CountFailed(players);
    for (auto* player : players) {
        if (!player->failed()) {
            player->LoginTo(kRummyZone);
        }
    }
    PumpUntil(
        [](SimPlayer& p) { return !dynamic_cast<RummyPlayer*>(&p) || p.zone() == kRummyZone; },
        120);
    // One at a time: a room counts a player waiting for a seat once he is in it, so the next
    // "FindRummyRoom" sees the seat taken.
    for (auto* player : players) {
        if (player->failed()) {
            continue;
        }
        player->FindRoom();
        PumpUntil(
            [player](SimPlayer& p) {
                // The other players pass at once, so only this one is waited for, at most 30 s,
                // while all of them keep being pumped.
                return &p != player || (!player->room().empty() && player->InRoom(player->room()));
            },
            30);
    }
    PumpUntil(
        [](SimPlayer& p) {
            auto* r = dynamic_cast<RummyPlayer*>(&p);
            return !r || r->seated();
        },
        120);
    int seated = 0;
    std::vector<std::string> rooms;
    for (auto* player : players) {
        seated += player->seated() ? 1 : 0;
        if (!player->room().empty()) {
            rooms.push_back(player->room());
        }
    }
    std::sort(rooms.begin(), rooms.end());
    // unique drops only neighbouring repeats, hence the sort: B, A, B becomes A, B and counts as 2
    // rooms.
    rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    crowd_.rummyRooms = static_cast<int>(rooms.size());
    return {"Rummy: FindRummyRoom, seated (" + std::to_string(rooms.size()) + " rooms)",
            SecondsSince(start), seated, asked};
}

} // namespace load
