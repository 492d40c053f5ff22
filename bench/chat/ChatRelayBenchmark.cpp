// What the table chat's checks cost the server: a Teen Patti table room with 6 signed-in players
// and 50 watchers on loopback, every player sending a chat line at the rate limit (one each, then
// 2 s of the tables' clock), against the same lines through a bare public message relay (a plain
// room of the same users, which no rule checks). Blocks of the two alternate; each block's server
// CPU (the "mg-io" threads) over its messages, every delivery taken off the wire. Prints the
// median per message of each and the ratio. Loopback only, bounded in time.
// Usage: bench_chat_relay [--blocks 10] [--rounds 50]
#include "../server/ServerCpu.h"
#include "realtime/Client.h"
#include "realtime/Room.h"
#include "rooms/ManualRoomClock.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/economy/Ledger.h"
#include "server/rooms/teenpatti/TeenPattiTables.h"
#include "server/storage/Database.h"
#include "support/LiveServer.h"
#include "support/SignInRequests.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using realtime::ClientEvent;
using realtime::ClientEventType;
using realtime::DataObject;

// Bounds each wait for a client event and each whole round, so a lost message ends the run instead
// of hanging it.
constexpr auto kWait = 10s;
const std::string kZone = "cardroomZone";
const std::string kTableRoom = "Diwali Table";
const std::string kBareRoom = "Plain Room";
constexpr int kSeats = 6;
constexpr int kWatchers = 50;

struct Options {
    int blocks = 10;
    int rounds = 50;
};

// Takes the arguments in pairs of name and value. An unknown name is skipped with its value, a
// last name without a value is ignored, and a value that is no number makes std::stoi throw.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--blocks") {
            options.blocks = std::stoi(argv[i + 1]);
        } else if (name == "--rounds") {
            options.rounds = std::stoi(argv[i + 1]);
        }
    }
    return options;
}

// A client whose events the main thread takes; counts the public messages it hears.
struct Member {
    std::string name;
    realtime::Client client;
    std::vector<ClientEvent> events;
    std::map<std::string, std::shared_ptr<realtime::Room>> rooms;
    // Counts lines from both rooms and is never reset; the rounds compare it with a running total.
    long heard = 0;

    // The listeners capture this, so a Member must stay at its address while its client lives;
    // that is why members are held by unique_ptr and only the pointers move.
    explicit Member(std::string who) : name(std::move(who)) {
        for (auto type :
             {ClientEventType::Connection, ClientEventType::Login, ClientEventType::Logout,
              ClientEventType::RoomJoin, ClientEventType::ExtensionResponse}) {
            // These events queue up until Next takes them. Public messages are not among them:
            // they are only counted, so the vector does not grow with the chat traffic.
            client.AddEventListener(type, [this](const ClientEvent& e) { events.push_back(e); });
        }
        // Keeps the joined room under its name, since sending a line later needs the room object
        // and the event itself is consumed by Next.
        client.AddEventListener(ClientEventType::RoomJoin,
                                [this](const ClientEvent& e) { rooms[e.room->name()] = e.room; });
        client.AddEventListener(ClientEventType::PublicMessage,
                                [this](const ClientEvent&) { ++heard; });
    }

    // Removes and returns the oldest event of the type; an empty command matches any. The queue is
    // searched before each wait, so an event that came during an earlier call is still found, and
    // events of other types stay for later calls. Gives nullopt once kWait has passed.
    std::optional<ClientEvent> Next(ClientEventType type, const std::string& command = "") {
        const auto deadline = Clock::now() + kWait;
        while (Clock::now() < deadline) {
            for (auto it = events.begin(); it != events.end(); ++it) {
                if (it->type == type && (command.empty() || it->command == command)) {
                    // Copied out first, because the erase destroys the element the iterator points
                    // at.
                    ClientEvent found = *it;
                    events.erase(it);
                    return found;
                }
            }
            client.WaitForEvents(20ms);
            client.ProcessEvents();
        }
        return std::nullopt;
    }
    bool Login() {
        client.Login(name, "", kZone);
        return Next(ClientEventType::Login).has_value();
    }
    // True only when an answer to this very command arrives in time and its "s" flag is true; a
    // timeout and a refusal look the same to the caller.
    bool Ask(const std::string& command, const DataObject& params) {
        client.SendExtensionRequest(command, params);
        auto answer = Next(ClientEventType::ExtensionResponse, command);
        return answer && answer->params->GetBool("s");
    }
    // Any RoomJoin event counts, whatever its room, so joins must be made one at a time, as main
    // does.
    bool Join(const std::string& room, realtime::JoinAs as) {
        client.JoinRoom(room, "", -1, as);
        return Next(ClientEventType::RoomJoin).has_value();
    }
};

// Ends the whole process with status 1, from inside the callbacks that build the rooms as well, so
// callers need no path for going on after an error.
[[noreturn]] void Fail(const std::string& why) {
    std::cerr << "bench_chat_relay: " << why << std::endl;
    std::exit(1);
}

// Returns a member that is connected and logged in to the zone under its name with an empty
// password; it never returns null, since a failure ends the program.
std::unique_ptr<Member> Connect(testing_support::LiveServer& live, const std::string& name) {
    auto member = std::make_unique<Member>(name);
    member->client.Connect("127.0.0.1", live.port());
    auto connected = member->Next(ClientEventType::Connection);
    if (!connected || !connected->success || !member->Login()) {
        Fail("no login for " + name);
    }
    return member;
}

// Signs up, signs in with the same password, then logs out and in again on the same connection.
// The number keeps the phone numbers apart: 0 ends in 43210 and 5 in 43215.
std::unique_ptr<Member> SignedIn(testing_support::LiveServer& live, const std::string& name,
                                 int number) {
    auto member = Connect(live, name);
    auto signUp = testing_support::SignUpParams(name, "secret-" + name);
    signUp.PutUtfString("e", name + "@example.test");
    signUp.PutUtfString("m", "+91 98765 " + std::to_string(43210 + number));
    if (!member->Ask("su", signUp) ||
        !member->Ask("l", testing_support::LoginParams(name, "secret-" + name))) {
        Fail("no sign-in for " + name);
    }
    member->client.Logout();
    member->Next(ClientEventType::Logout);
    if (!member->Login()) {
        Fail("no login again for " + name);
    }
    return member;
}

// The message is JSON text built by hand; only integers are put in, so nothing needs escaping.
// Seat and round together make each line of the run different from the others.
std::string Line(int seat, int round) {
    return R"({"emojiNumber":0,"msg":"seat )" + std::to_string(seat) + " says hello, round " +
           std::to_string(round) + R"(","sendTo":"","sendEmoji":false})";
}

// Sorts its own copy, so the caller's samples keep their order. Needs at least one value; with an
// even count it takes the upper of the two middle ones, for ten values the sixth smallest.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    // Shared with the server as its tables' clock and kept here, so that the rounds can move it
    // forward without waiting in real time.
    auto clock = std::make_shared<testing_support::ManualRoomClock>();
    testing_support::LiveServer live;
    if (auto error = live.Start([&](server::ReferenceServerOptions& o) {
            // All 56 clients come from the loopback address, so the limit on unauthenticated
            // connections is raised to the one on connections of any kind.
            o.game.maxUnauthenticatedPerAddress = o.game.maxConnectionsPerAddress;
            o.tableClock = clock;
            // Six sign-ups from one address.
            o.signIn->accounts.signUpLimits.perAddress = kSeats;
        });
        !error.empty()) {
        Fail(error);
    }
    std::vector<std::unique_ptr<Member>> players, everyone;
    for (int k = 0; k < kSeats; ++k) {
        players.push_back(SignedIn(live, "player" + std::to_string(k), k));
    }

    // A second handle on the running server's own database file, opened after the sign-ups so that
    // the players' accounts can be looked up in it.
    auto db =
        server::storage::Database::Open(live.dataDir() / server::SignInServices::kDatabaseName);
    if (!db) {
        Fail(db.error());
    }
    server::clubs::SqliteClubStore store(db.value());
    // Dereferences twice without a check: the name must belong to an account that has signed up.
    const auto account = [&](const std::string& name) { return **store.AccountOf(name); };
    auto club = store.Create("Bench Club", "", account("player0"), "2026-12-01 10:00:00");
    if (!club) {
        Fail(club.error());
    }
    // Starts at 1 because player0 was already handed to Create as the club's founder.
    for (int k = 1; k < kSeats; ++k) {
        store.AddMember(*club, account("player" + std::to_string(k)), "2026-12-02 10:00:00");
    }
    server::rooms::teenpatti::TableSetup setup;
    setup.club = *club;
    setup.tableId = 1;
    setup.settings.seats = kSeats;
    setup.settings.bootAmount = 10;
    setup.settings.minBuyIn = 100;
    setup.settings.maxBuyIn = 1000;
    live.game().Run([&](server::World& world) {
        server::RoomSettings table;
        table.name = kTableRoom;
        table.group = "tables";
        // The table has exactly as many seats as players and as many spectator places as watchers,
        // so a member joining in the wrong role would leave another without a place.
        table.isGame = true;
        table.maxUsers = kSeats;
        table.maxSpectators = kWatchers;
        if (auto made = world.CreateRoom(kZone, table); !made) {
            Fail(made.error());
        }
        // A room of no group: no public-message rule checks it.
        server::RoomSettings plain;
        plain.name = kBareRoom;
        // All 56 users join this room as players, which fits within 100.
        plain.maxUsers = 100;
        if (auto made = world.CreateRoom(kZone, plain); !made) {
            Fail(made.error());
        }
        // Looks the table's room up by name, so it has to come after that room's creation above.
        if (auto error = server::rooms::teenpatti::TeenPattiTables::OpenIn(
                world, world.FindRoom(kZone, kTableRoom), setup)) {
            Fail(*error);
        }
    });

    // Leaves null pointers in players; from here on the members are reached through everyone,
    // whose first kSeats entries are the players.
    for (auto& player : players) {
        everyone.push_back(std::move(player));
    }
    for (int k = 0; k < kWatchers; ++k) {
        everyone.push_back(Connect(live, "watcher" + std::to_string(k)));
    }
    for (std::size_t k = 0; k < everyone.size(); ++k) {
        const auto as = k < kSeats ? realtime::JoinAs::Player : realtime::JoinAs::Spectator;
        if (!everyone[k]->Join(kTableRoom, as) ||
            !everyone[k]->Join(kBareRoom, realtime::JoinAs::Player)) {
            Fail("no join for " + everyone[k]->name);
        }
    }

    // One round: each player sends one line to the room, every user takes every line off the
    // wire, then the tables' clock gives each player his next line.
    long expected = 0;
    const auto round = [&](const std::string& room, int number) {
        for (int k = 0; k < kSeats; ++k) {
            everyone[static_cast<std::size_t>(k)]->client.SendPublicMessage(
                Line(k, number), everyone[static_cast<std::size_t>(k)]->rooms[room].get());
        }
        // The total runs on over both rooms: 6 after the first round, 12 after the second. The
        // senders wait for it too, so each must also hear his own line.
        expected += kSeats;
        // One deadline for the round, shared by all members, not a fresh one for each.
        const auto deadline = Clock::now() + kWait;
        for (auto& member : everyone) {
            // Members are drained one after another. No round ends before the last of them has the
            // full count, so no delivery spills over into the next block's CPU time.
            while (member->heard < expected) {
                if (Clock::now() > deadline) {
                    Fail(member->name + " missed a line in " + room);
                }
                member->client.WaitForEvents(5ms);
                member->client.ProcessEvents();
            }
        }
        // Done in the plain room's rounds as well, so both arms carry the cost of the clock's
        // advance.
        live.game().Run([&](server::World& world) { clock->Advance(world, 2); });
    };

    std::map<std::string, std::vector<double>> perMessage;
    int number = 0;
    // Even blocks use the table and odd ones the plain room: 10 blocks per arm make 20 here and
    // give each median 10 samples.
    for (int block = 0; block < 2 * options.blocks; ++block) {
        const std::string& room = block % 2 == 0 ? kTableRoom : kBareRoom;
        const double before = bench_support::ThreadCpuSeconds();
        for (int r = 0; r < options.rounds; ++r) {
            round(room, number++);
        }
        const double seconds = bench_support::ThreadCpuSeconds() - before;
        // Divides by the lines sent, not by the deliveries: 50 rounds of 6 make 300, so 0.03 s of
        // CPU comes out as 100 us per message.
        perMessage[room].push_back(seconds * 1e6 / (options.rounds * kSeats));
    }
    const double chat = Median(perMessage[kTableRoom]);
    const double bare = Median(perMessage[kBareRoom]);
    std::cout << "messages per arm: " << options.blocks * options.rounds * kSeats << " (to "
              << everyone.size() << " users each)\n"
              << "server CPU per message, table chat (checked):   " << chat << " us\n"
              << "server CPU per message, bare public relay:      " << bare << " us\n"
              << "ratio chat / bare: " << chat / bare << std::endl;
    for (auto& member : everyone) {
        member->client.Disconnect();
    }
    live.Stop();
    return 0;
}
