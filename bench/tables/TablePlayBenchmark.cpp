// Teen Patti tables played by bots at full speed on the real reference server: hundreds of table
// rooms of six bots, their time driven as fast as the logic strand takes it (every step one
// second of table time, so every bot on turn acts at each step), watchers on loopback taking
// every broadcast off the wire, and a few probe tables where a signed-in player sits with five
// bots and times each of his bets from its send to its broadcast coming back. Prints hands per
// second and the probe's p50/p99; the bare engine's figure is games_bench's TeenPattiBotHands/6.
// Loopback only, bounded in time.
// Usage: bench_tables_play [--tables 500] [--probes 10] [--seconds 20] [--data-dir DIR]
#include "realtime/Client.h"
#include "rooms/ManualRoomClock.h"
#include "server/assembly/ReferenceServer.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/Room.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/economy/Ledger.h"
#include "server/rooms/teenpatti/TeenPattiRoom.h"
#include "server/rooms/teenpatti/TeenPattiTables.h"
#include "server/storage/Database.h"
#include "support/SignInRequests.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdlib.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using realtime::ClientEvent;
using realtime::ClientEventType;
using realtime::DataObject;
using server::rooms::teenpatti::TableSetup;
using server::rooms::teenpatti::TeenPattiRoom;
using server::rooms::teenpatti::TeenPattiTables;

// Limits a single Next call, not a whole exchange: Ask calls Next again after each unrelated
// response, and that starts a fresh ten seconds.
constexpr auto kWait = 10s;
const std::string kZone = "cardroomZone";
// Rooms one watcher takes in.
constexpr int kRoomsPerWatcher = 50;

// Probe tables are counted within `tables`, not added to it: the defaults give 10 probe tables and
// 490 watched ones. A probe without a table of its own index cannot join, which ends the run with
// an error.
struct Options {
    int tables = 500;
    int probes = 10;
    int seconds = 20;
    std::string dataDir;
};

Options Parse(int argc, char** argv) {
    Options options;
    // Arguments are read in pairs, so a last name without a value is ignored: "--tables 100
    // --probes" sets 100 tables and keeps the 10 probes. An unknown name is skipped together with
    // its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--tables") {
            options.tables = std::stoi(value);
        } else if (name == "--probes") {
            options.probes = std::stoi(value);
        } else if (name == "--seconds") {
            options.seconds = std::stoi(value);
        } else if (name == "--data-dir") {
            options.dataDir = value;
        }
    }
    return options;
}

// A client whose events its own thread takes off the wire once it runs.
class Player {
public:
    Player() {
        // Next can only return types listed here, as nothing else reaches the queue. The listeners
        // hold `this`, which stays valid because the atomic member makes a Player impossible to
        // copy or move.
        for (auto type : {ClientEventType::Connection, ClientEventType::Login,
                          ClientEventType::Logout, ClientEventType::RoomJoin,
                          ClientEventType::RoomJoinError, ClientEventType::ExtensionResponse}) {
            client.AddEventListener(type, [this](const ClientEvent& event) { OnEvent(event); });
        }
    }
    // The thread uses the client and the handler, so it has to end before the members go;
    // destroying a std::thread that is still joinable would also terminate the program.
    ~Player() { Stop(); }

    // The next event of `type` (or of `orType`).
    std::optional<ClientEvent> Next(ClientEventType type,
                                    std::optional<ClientEventType> orType = std::nullopt) {
        // Polls the client on the calling thread until a match is queued or the deadline passes.
        // Events of other types stay queued in order for a later call. Usable only before Run,
        // since afterwards OnEvent no longer fills the queue.
        const auto deadline = Clock::now() + kWait;
        while (Clock::now() < deadline) {
            for (auto it = events_.begin(); it != events_.end(); ++it) {
                // With no `orType` the second comparison is with an empty optional, which equals
                // no event type.
                if (it->type == type || it->type == orType) {
                    // Copied out first, because erasing invalidates the iterator and the element
                    // behind it.
                    ClientEvent event = *it;
                    events_.erase(it);
                    return event;
                }
            }
            // The short wait lets the loop look at the deadline again even when nothing arrives.
            // OnEvent appends to the queue here, outside the search above, so no iterator is in
            // use when the vector grows.
            client.WaitForEvents(20ms);
            client.ProcessEvents();
        }
        return std::nullopt;
    }

    std::optional<DataObject> Ask(const std::string& command, const DataObject& params) {
        client.SendExtensionRequest(command, params);
        // Responses to other commands are taken off the queue and dropped on the way. The first
        // one with the right command is returned whatever it says, so the caller has to judge its
        // contents; an empty result means that the wait ran out.
        while (auto event = Next(ClientEventType::ExtensionResponse)) {
            if (event->command == command) {
                return *event->params;
            }
        }
        return std::nullopt;
    }

    bool Connect(std::uint16_t port, const std::string& name) {
        client.Connect("127.0.0.1", port);
        auto connected = Next(ClientEventType::Connection);
        // A Connection event also reports failure, so its arrival alone is not enough.
        if (!connected || !connected->success) {
            return false;
        }
        client.Login(name, "", kZone);
        return Next(ClientEventType::Login).has_value();
    }

    std::shared_ptr<realtime::Room> Join(const std::string& room, realtime::JoinAs as) {
        client.JoinRoom(room, "", -1, as);
        // Waiting for both outcomes lets a refusal return at once instead of using up the whole
        // wait. Null stands for a refusal or a timeout, but only the refusal prints its reason.
        auto joined = Next(ClientEventType::RoomJoin, ClientEventType::RoomJoinError);
        if (joined && joined->type == ClientEventType::RoomJoinError) {
            std::cerr << "joining " << room << ": " << joined->message << "\n";
            return nullptr;
        }
        return joined ? joined->room : nullptr;
    }

    // From now on the events go to `handle` on a thread of the player's own.
    void Run(std::function<void(const ClientEvent&)> handle) {
        // The handler and the flag are set before the thread starts: the loop would end at once on
        // a false flag, and events would still go to the queue without a handler. Events queued
        // earlier are not passed on to the handler.
        handle_ = std::move(handle);
        running_ = true;
        thread_ = std::thread([this] {
            while (running_) {
                client.WaitForEvents(20ms);
                client.ProcessEvents();
            }
        });
    }
    void Stop() {
        // The thread sees the flag after its current wait of at most 20 ms and the events it is
        // handling. Once joined, whatever the handler wrote can be read by the caller. A second
        // call, such as the destructor's, finds nothing to join.
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    realtime::Client client;

private:
    void OnEvent(const ClientEvent& event) {
        // Having a handler is what switches from queueing for Next to direct delivery on the
        // player's thread.
        if (handle_) {
            handle_(event);
        } else {
            events_.push_back(event);
        }
    }

    std::vector<ClientEvent> events_;
    std::function<void(const ClientEvent&)> handle_;
    // Atomic because Stop clears it from another thread while the loop reads it.
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// A player who bets the least at each of his turns and times each bet to its broadcast.
struct Probe {
    std::string name;
    std::unique_ptr<Player> player = std::make_unique<Player>();
    std::shared_ptr<realtime::Room> room;
    // True from the sending of a bet until its broadcast, a refusal or his "pf" arrives, so at
    // most one bet is being timed and `sent` always belongs to it.
    bool waiting = false;
    Clock::time_point sent;
    // Written on the player's thread, so Run reads it only after Stop has joined that thread.
    std::vector<double> micros;
    int turnsMissed = 0;

    void OnEvent(const ClientEvent& event) {
        if (event.type != ClientEventType::ExtensionResponse) {
            return;
        }
        const auto& params = *event.params;
        // Acts only on a "ts" that names this probe, and not while an earlier bet is still open.
        // The amount in "ba" is sent back unchanged as the bet.
        if (event.command == "ts" && params.GetUtfString("u") == name && !waiting &&
            !params.GetBool("lb")) {
            DataObject bet;
            bet.PutInt("ba", params.GetInt("ba"));
            bet.PutBool("ip", false);
            bet.PutBool("is", false);
            bet.PutBool("ss", false);
            // Flag and time are set before the send, so the measured span includes the cost of
            // sending. The reply is handled on this same thread and cannot overtake them.
            waiting = true;
            sent = Clock::now();
            player->client.SendExtensionRequest("bp", bet, room.get());
        } else if (event.command == "bp" && params.GetUtfString("u") == name && waiting) {
            waiting = false;
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        } else if (event.command == "ActionRefused" || event.command == "pf") {
            // A refusal counts without a name check, while a "pf" must name this probe, since
            // other players' are ignored. Either one adds a miss only if a bet was open, and frees
            // the probe to bet on his next turn.
            if (event.command == "ActionRefused" || params.GetUtfString("u") == name) {
                turnsMissed += waiting ? 1 : 0;
                waiting = false;
            }
        }
    }
};

// Takes a copy, so the caller's order survives the sort. The rank is rounded down without
// interpolation: for four values and q 0.5, 0.5 * 3 = 1.5 picks index 1, the second smallest. No
// values give 0.
double Percentile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// All tables share the same stakes and six seats; only the ids and the number of bots differ. Five
// bots leave one seat free for a probe, whose buy-in of 10000 is exactly the maximum set here.
TableSetup BenchSetup(std::int64_t club, std::int64_t tableId, int bots) {
    TableSetup setup;
    setup.club = club;
    setup.tableId = tableId;
    setup.settings.seats = 6;
    setup.settings.minPlayers = 2;
    setup.settings.bootAmount = 10;
    setup.settings.noOfBlind = 4;
    setup.settings.maxChaal = 1280;
    setup.settings.maxPot = 10240;
    setup.settings.minBuyIn = 1000;
    setup.settings.maxBuyIn = 10000;
    setup.botSeats = bots;
    return setup;
}

int Run(const Options& options) {
    std::string folder =
        options.dataDir.empty()
            ? std::string(std::filesystem::temp_directory_path() / "marigolds-tableplay-XXXXXX")
            : options.dataDir + "/marigolds-tableplay-XXXXXX";
    // mkdtemp writes the generated name over the six X characters in place, so `folder` is the
    // real path from here on.
    if (!mkdtemp(folder.data())) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    // Declared before the server and the database, so it is destroyed after them and the files go
    // only once both are closed. It covers the early returns too, and removes only the generated
    // folder, not the --data-dir above it.
    struct Cleanup {
        std::string folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};

    // Shared with the server through tableClock, so the loop at the end can move the tables' time
    // by hand.
    auto clock = std::make_shared<testing_support::ManualRoomClock>();
    server::ReferenceServerOptions serverOptions;
    serverOptions.game.host = "127.0.0.1";
    // Port 0 lets the system choose a free port; clients ask reference.port() for it.
    serverOptions.game.port = 0;
    serverOptions.game.dataDir = folder;
    serverOptions.game.log = [](std::string_view) {};
    // Every client comes from the one loopback address, so the limit for connections not yet
    // logged in is raised to the limit for all connections.
    serverOptions.game.maxUnauthenticatedPerAddress = serverOptions.game.maxConnectionsPerAddress;
    serverOptions.httpPort.reset();
    // Keeps password hashing cheap, as sign-up is only preparation here and not what is measured.
    serverOptions.signIn->accounts.passwordStrength = server::PasswordHasher::Strength::Minimum;
    // The probes all sign up from loopback.
    serverOptions.signIn->accounts.signUpLimits.perAddress = std::size_t(options.probes) + 1;
    serverOptions.tableClock = clock;
    auto started = server::ReferenceServer::Start(std::move(serverOptions));
    if (!started) {
        std::cerr << "server: " << started.error() << "\n";
        return 1;
    }
    auto& reference = *started.value();
    // A connection of the benchmark's own to the server's database file, through which it sets up
    // the club and the chips without going through client requests.
    auto db = server::storage::Database::Open(std::filesystem::path(folder) /
                                              server::SignInServices::kDatabaseName);
    if (!db) {
        std::cerr << "database: " << db.error() << "\n";
        return 1;
    }
    server::clubs::SqliteClubStore clubs(db.value());
    server::economy::Ledger ledger(db.value());

    // The probes sign up and join one club with chips.
    std::vector<Probe> probes(static_cast<std::size_t>(options.probes));
    // Empty until the first probe creates the club, and it stays empty in a run without probes.
    std::optional<std::int64_t> club;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        auto& probe = probes[i];
        probe.name = "probe" + std::to_string(i);
        auto& player = *probe.player;
        const auto password = "secret-" + probe.name;
        auto signUp = testing_support::SignUpParams(probe.name, password);
        signUp.PutUtfString("e", probe.name + "@example.test");
        // The index keeps the numbers distinct: probe3 gets the ending 43213.
        signUp.PutUtfString("m", "+91 98765 " + std::to_string(43210 + i));
        // Ask only shows that an answer came, so a refused sign-up gets past this test; the
        // account lookup below is what catches it.
        if (!player.Connect(reference.port(), probe.name) || !player.Ask("su", signUp) ||
            !player.Ask("l", testing_support::LoginParams(probe.name, password))) {
            std::cerr << probe.name << " could not sign in\n";
            return 1;
        }
        player.client.Logout();
        player.Next(ClientEventType::Logout);
        player.client.Login(probe.name, "", kZone);
        player.Next(ClientEventType::Login);
        const auto account = clubs.AccountOf(probe.name);
        // The lookup result and the optional inside it must both hold a value before **account may
        // be read.
        if (!account || !*account) {
            std::cerr << probe.name << " has no account\n";
            return 1;
        }
        if (!club) {
            auto made = clubs.Create("Bench Club", "", **account, "2026-12-24 10:00:00");
            if (!made) {
                std::cerr << "club: " << made.error() << "\n";
                return 1;
            }
            club = *made;
        } else if (auto error = clubs.AddMember(*club, **account, "2026-12-24 10:00:00")) {
            std::cerr << "member: " << *error << "\n";
            return 1;
        }
        // Each probe gets 100000000 chips, enough for 10000 buy-ins of 10000.
        if (auto error = ledger.Mint(server::economy::Place::ClubMember(*club, **account),
                                     100000000, "bench chips")) {
            std::cerr << "chips: " << error->message << "\n";
            return 1;
        }
    }

    // Rooms of the tables' group: the first ones the probes' with five bots, the rest six bots.
    std::optional<std::string> opening;
    // Work on the world goes through Run to the logic strand. The lambda refers to locals and
    // `opening` is read right after, so this depends on Run returning only when the work is done.
    reference.game().Run([&](server::World& world) {
        for (int i = 0; i < options.tables && !opening; ++i) {
            server::RoomSettings settings;
            settings.name = "Bench " + std::to_string(i);
            settings.group = TeenPattiTables::kGroup;
            settings.isGame = true;
            settings.maxUsers = 6;
            settings.maxSpectators = 50;
            auto room = world.CreateRoom(kZone, std::move(settings));
            if (!room) {
                opening = room.error();
                break;
            }
            // With 10 probes, tables 0 to 9 have ids 1000000 to 1000009 and five bots. Probe i
            // later joins "Bench i", so both must use the same index.
            const bool probed = i < options.probes;
            opening = TeenPattiTables::OpenIn(
                world, *room, BenchSetup(club.value_or(0), 1000000 + i, probed ? 5 : 6));
        }
    });
    if (opening) {
        std::cerr << "opening: " << *opening << "\n";
        return 1;
    }

    // Watchers take every broadcast off the wire; the bots of a room play while one is in it.
    std::vector<std::unique_ptr<Player>> watchers;
    std::atomic<long> frames{0};
    // Starts behind the probe tables, which get no watcher. With the defaults the groups are rooms
    // 10 to 59, 60 to 109 and so on up to 460 to 499, so ten watchers, the last with 40 rooms.
    for (int first = options.probes; first < options.tables; first += kRoomsPerWatcher) {
        auto watcher = std::make_unique<Player>();
        if (!watcher->Connect(reference.port(), "watcher" + std::to_string(watchers.size()))) {
            std::cerr << "a watcher could not log in\n";
            return 1;
        }
        for (int i = first; i < std::min(first + kRoomsPerWatcher, options.tables); ++i) {
            if (!watcher->Join("Bench " + std::to_string(i), realtime::JoinAs::Spectator)) {
                std::cerr << "a watcher could not join room " << i << "\n";
                return 1;
            }
        }
        watchers.push_back(std::move(watcher));
    }
    // Started only after all the joins, because Join relies on the queue that a handler switches
    // off.
    for (auto& watcher : watchers) {
        watcher->Run([&frames](const ClientEvent& event) {
            if (event.type == ClientEventType::ExtensionResponse) {
                // Relaxed order is enough for a plain total from several threads; it is printed
                // after those threads have been joined.
                frames.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    for (std::size_t i = 0; i < probes.size(); ++i) {
        auto& probe = probes[i];
        probe.room = probe.player->Join("Bench " + std::to_string(i), realtime::JoinAs::Player);
        DataObject seat;
        seat.PutInt("seat", 0);
        seat.PutInt("buyIn", 10000);
        seat.PutDouble("longitutde", 77.59);
        seat.PutDouble("latitude", 12.97);
        if (!probe.room) {
            std::cerr << probe.name << " could not join his table\n";
            return 1;
        }
        // Sent before Run, while this thread is still the only one using the client. The handler
        // then keeps a reference to the vector's element, so `probes` must not grow or shrink from
        // here on.
        probe.player->client.SendExtensionRequest("selectSeat", seat, probe.room.get());
        probe.player->Run([&probe](const ClientEvent& event) { probe.OnEvent(event); });
    }

    const auto handsPlayed = [&] {
        // Adds up finished hands on the strand, where no table can move on meanwhile. A table in
        // its 13th hand adds 12, one with no hand yet adds 0, and so does a room without a Teen
        // Patti game.
        long hands = 0;
        reference.game().Run([&](server::World& world) {
            for (int i = 0; i < options.tables; ++i) {
                auto room = world.FindRoom(kZone, "Bench " + std::to_string(i));
                auto tables = room ? TeenPattiTables::Of(world, *room) : nullptr;
                const auto* game =
                    tables ? dynamic_cast<TeenPattiRoom*>(tables->GameOf(*room)) : nullptr;
                // The hand in play is not counted.
                hands += game ? std::max(game->table().handNumber() - 1, 0) : 0;
            }
        });
        return hands;
    };

    // Every step one second of every table's time, as fast as the strand takes them.
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(options.seconds);
    long steps = 0;
    // Hands finished while the watchers and probes were joining are subtracted later, so only
    // those of the timed loop count.
    const long handsBefore = handsPlayed();
    while (Clock::now() < end) {
        // One step is handed over at a time, and the next one follows as soon as Run returns;
        // there is no sleep, so the step count shows the speed reached.
        reference.game().Run([&](server::World& world) { clock->Advance(world, 1.0); });
        ++steps;
    }
    // The last step may end after the deadline, so rates use the measured time instead of the
    // requested seconds. It is read before the final count to keep that count out of it.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const long hands = handsPlayed() - handsBefore;
    // Joining the threads comes before the results are read, since the handlers write to them
    // until then.
    for (auto& probe : probes) {
        probe.player->Stop();
    }
    for (auto& watcher : watchers) {
        watcher->Stop();
    }

    // The bets of all probes are pooled, so the percentiles are over single bets and not averages
    // of each probe's own figures.
    std::vector<double> micros;
    int missed = 0;
    for (const auto& probe : probes) {
        micros.insert(micros.end(), probe.micros.begin(), probe.micros.end());
        missed += probe.turnsMissed;
    }
    std::cout << options.tables << " tables (" << options.tables - options.probes
              << " of six bots, " << options.probes << " of five bots and a probe), " << wall
              << " s, " << steps << " steps of one table second (" << wall * 1000 / double(steps)
              << " ms a step):\n"
              << "  hands " << hands << ", " << double(hands) / wall << " hands/s\n"
              << "  broadcasts taken off the wire by the watchers: " << frames.load() << " ("
              << double(frames.load()) / wall << "/s)\n"
              << "  a probe's bet to its broadcast: " << micros.size() << " bets, p50 "
              << Percentile(micros, 0.5) << " us, p99 " << Percentile(micros, 0.99)
              << " us; refused or late: " << missed << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return Run(Parse(argc, argv));
}
