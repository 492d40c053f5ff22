#include "Setup.h"

#include "realtime/NetworkThread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace load {

namespace {

constexpr int kBuyIn = 2000; // the most a boot-10 table takes: ten times its least
constexpr int kClubChipsEach = 2 * kBuyIn;
constexpr double kBankRequest = 100000; // approved at once on a demo server
constexpr const char* kDemoClub = "Marigolds Demo Club";

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The "ClubId" of a club record (JSON text) naming `club`, or "".
std::string ClubIdIn(const std::vector<std::string>& records, const std::string& club) {
    for (const auto& record : records) {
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

bool Status(const SimPlayer& player, const std::string& command) {
    const auto* answer = player.Last(command);
    return answer && answer->GetOr("status", false);
}

std::string Message(const SimPlayer& player, const std::string& command, const char* key) {
    const auto* answer = player.Last(command);
    return answer ? answer->GetOr(key, std::string_view("")) : "no answer";
}

} // namespace

int Crowd::Failed() const {
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [](const auto& p) { return p->failed(); }));
}

Setup::Setup(const LoadOptions& options, Crowd& crowd, std::string host, std::uint16_t port)
    : options_(options), crowd_(crowd), host_(std::move(host)), port_(port) {}

template <class Players> int Setup::CountFailed(const Players& players) const {
    return static_cast<int>(
        std::count_if(players.begin(), players.end(), [](const auto& p) { return p->failed(); }));
}

bool Setup::PumpUntil(const std::function<bool(SimPlayer&)>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        bool all = true;
        const auto now = Clock::now();
        for (auto& player : crowd_.players) {
            player->Pump(now);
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
    crowd_.stats.resize(static_cast<std::size_t>(options_.loaders));
    const int rummy = static_cast<int>(std::lround(options_.players * options_.rummyShare));
    for (int i = 0; i < options_.players; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ld%s_%04d", tag.c_str(), i);
        const auto& network = crowd_.network[static_cast<std::size_t>(i) % crowd_.network.size()];
        const unsigned seed = options_.seed * 7919u + static_cast<unsigned>(i);
        std::unique_ptr<SimPlayer> player;
        if (i < options_.players - rummy) {
            auto tp = std::make_unique<TeenPattiPlayer>(i, name, network, seed);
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
        if (!player->failed() && !Status(*player, "GetRunningTables")) {
            player->Fail("GetRunningTables: " + Message(*player, "GetRunningTables", "message"));
        }
    }
    return {"lobby: ClubDetails (demo club joined), GetRunningTables", SecondsSince(start),
            static_cast<int>(crowd_.players.size()) - crowd_.Failed(), asked};
}

Step Setup::Clubs(const std::string& tag) {
    const auto start = Clock::now();
    auto& players = crowd_.teenPatti;
    const int asked = static_cast<int>(players.size()) - CountFailed(players);
    std::vector<std::vector<TeenPattiPlayer*>> clubs;
    for (auto* player : players) {
        if (player->failed()) {
            continue;
        }
        if (clubs.empty() || static_cast<int>(clubs.back().size()) >= options_.clubSize) {
            clubs.emplace_back();
        }
        clubs.back().push_back(player);
    }
    crowd_.clubs = static_cast<int>(clubs.size());
    auto managersAnswered = [](const std::string& command, int count) {
        return [command, count](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            return !tp || !tp->manager || p.Answers(command) >= count;
        };
    };
    // The managers make their clubs and fill their banks.
    for (std::size_t c = 0; c < clubs.size(); ++c) {
        auto* manager = clubs[c].front();
        manager->manager = true;
        realtime::DataObject p;
        p.PutUtfString("clubName", "Load " + tag + " club " + std::to_string(c + 1));
        p.PutUtfString("description", "load run");
        manager->Send("CreateClub", p);
    }
    PumpUntil(managersAnswered("CreateClub", 1), 60);
    int requests = 0;
    for (auto& club : clubs) {
        auto* manager = club.front();
        if (!Status(*manager, "CreateClub")) {
            for (auto* member : club) {
                member->Fail("CreateClub: " + Message(*manager, "CreateClub", "message"));
            }
            continue;
        }
        const std::string id = Message(*manager, "CreateClub", "ClubId");
        for (auto* member : club) {
            member->clubId = id;
        }
        requests = static_cast<int>(
            std::ceil(static_cast<double>(club.size()) * kClubChipsEach / kBankRequest));
        for (int r = 0; r < requests; ++r) {
            realtime::DataObject p;
            p.PutUtfString("clubId", id);
            p.PutDouble("amount", kBankRequest);
            manager->Send("ClubAmountRequest", p);
        }
    }
    PumpUntil(managersAnswered("ClubAmountRequest", requests), 60);
    // The members ask to join; the manager accepts each.
    for (auto& club : clubs) {
        for (std::size_t m = 1; m < club.size(); ++m) {
            if (!club[m]->failed()) {
                realtime::DataObject p;
                p.PutUtfString("clubId", club[m]->clubId);
                club[m]->Send("ClubRequest", p);
            }
        }
    }
    PumpUntil(
        [](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            return !tp || tp->manager || p.Answers("ClubRequest") > 0;
        },
        60);
    for (auto& club : clubs) {
        for (std::size_t m = 1; m < club.size(); ++m) {
            if (club[m]->failed()) {
                continue;
            }
            if (!Status(*club[m], "ClubRequest")) {
                club[m]->Fail("ClubRequest: " + Message(*club[m], "ClubRequest", "message"));
                continue;
            }
            realtime::DataObject p;
            p.PutUtfString("username", club[m]->name());
            p.PutUtfString("ClubId", club[m]->clubId);
            p.PutBool("join", true);
            club.front()->Send("JoinClub", p);
        }
    }
    PumpUntil(
        [&](SimPlayer& p) {
            auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
            if (!tp || !tp->manager) {
                return true;
            }
            const auto club = std::find_if(clubs.begin(), clubs.end(),
                                           [&](const auto& c) { return c.front() == tp; });
            return p.Answers("JoinClub") >= static_cast<int>(club->size()) - 1;
        },
        60);
    // The chips each member plays with, in one batch; then the club's tables.
    for (auto& club : clubs) {
        std::vector<std::string> names;
        for (auto* member : club) {
            if (!member->failed()) {
                names.push_back(member->name());
            }
        }
        realtime::DataObject p;
        p.PutDouble("amount", kClubChipsEach);
        p.PutUtfString("clubId", club.front()->clubId);
        p.PutUtfStringArray("users", names);
        club.front()->Send("SendOut", p);
    }
    PumpUntil(managersAnswered("SendOut", 1), 60);
    const int persons = options_.personsPerTable;
    const int seats = std::max(4, persons + 1);
    int rounds = 0;
    for (auto& club : clubs) {
        if (!Status(*club.front(), "SendOut")) {
            for (auto* member : club) {
                member->Fail("SendOut: " + Message(*club.front(), "SendOut", "message"));
            }
        }
        rounds = std::max(rounds, static_cast<int>((club.size() + persons - 1) / persons));
    }
    std::vector<std::vector<std::string>> tables(clubs.size());
    for (int round = 1; round <= rounds; ++round) {
        for (std::size_t c = 0; c < clubs.size(); ++c) {
            auto* manager = clubs[c].front();
            if (manager->failed() || (round - 1) * persons >= static_cast<int>(clubs[c].size())) {
                continue;
            }
            realtime::DataObject p;
            p.PutInt("bootAmount", 10);
            p.PutInt("buyIn", 200);
            p.PutInt("turnTime", 15);
            p.PutInt("fee", 0);
            p.PutInt("minimumPlayer", 2);
            p.PutInt("maxPlayer", seats);
            p.PutInt("autoExtension", 0);
            p.PutInt("botSeats", seats - persons);
            p.PutUtfString("tablename", "Load " + tag + " " + std::to_string(c + 1) + "." +
                                            std::to_string(round));
            p.PutUtfString("clubId", manager->clubId);
            p.PutUtfString("type", "Classic");
            p.PutBool("isIp", false);
            p.PutBool("isGps", false);
            p.PutBool("isPrivate", false);
            manager->Send("JoinTable", p);
        }
        PumpUntil(
            [&](SimPlayer& p) {
                auto* tp = dynamic_cast<TeenPattiPlayer*>(&p);
                if (!tp || !tp->manager) {
                    return true;
                }
                const auto club = std::find_if(clubs.begin(), clubs.end(),
                                               [&](const auto& c) { return c.front() == tp; });
                return (round - 1) * persons >= static_cast<int>(club->size()) ||
                       p.Answers("JoinTable") >= round;
            },
            60);
        for (std::size_t c = 0; c < clubs.size(); ++c) {
            auto* manager = clubs[c].front();
            if (manager->failed() || (round - 1) * persons >= static_cast<int>(clubs[c].size())) {
                continue;
            }
            if (Status(*manager, "JoinTable")) {
                tables[c].push_back(Message(*manager, "JoinTable", "name"));
            } else {
                manager->stats().Error("JoinTable: " + Message(*manager, "JoinTable", "name"));
                tables[c].push_back("");
            }
        }
    }
    // Each member's table and seat: persons take the seats above the bot's.
    crowd_.teenPattiTables = 0;
    for (std::size_t c = 0; c < clubs.size(); ++c) {
        for (const auto& table : tables[c]) {
            crowd_.teenPattiTables += table.empty() ? 0 : 1;
        }
        for (std::size_t m = 0; m < clubs[c].size(); ++m) {
            const auto& table = tables[c][m / static_cast<std::size_t>(persons)];
            if (table.empty()) {
                clubs[c][m]->Fail("no table for the club");
            } else {
                clubs[c][m]->SitAt(table, seats - persons + static_cast<int>(m) % persons, kBuyIn);
            }
        }
    }
    return {"clubs: made, banked, joined, chips sent out, tables made (" +
                std::to_string(crowd_.teenPattiTables) + " tables in " +
                std::to_string(clubs.size()) + " clubs)",
            SecondsSince(start), static_cast<int>(players.size()) - CountFailed(players), asked};
}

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
    rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    crowd_.rummyRooms = static_cast<int>(rooms.size());
    return {"Rummy: FindRummyRoom, seated (" + std::to_string(rooms.size()) + " rooms)",
            SecondsSince(start), seated, asked};
}

} // namespace load
