// "GetRunningTables" for a club with 1,000 running tables on the real reference server: the
// server's time per answer (its handler on the logic strand: membership check, the records,
// encoding and queueing the answer) against a plain SELECT of the same rows from the same file,
// and, for scale, the round trip a client on loopback sees. Blocks of the three interleaved in
// random order; prints p50 and p90 of each and the p50 ratios. Loopback only, bounded in count.
// Usage: bench_tables_running [--tables 1000] [--blocks 20] [--per-block 25]
#include "realtime/Client.h"
#include "server/assembly/ReferenceServer.h"
#include "server/clubs/SqliteClubStore.h"
#include "server/core/ExtensionRegistry.h"
#include "server/core/Server.h"
#include "server/core/World.h"
#include "server/storage/Database.h"
#include "server/tables/TableRooms.h"
#include "support/SignInRequests.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using realtime::ClientEvent;
using realtime::ClientEventType;
using realtime::DataObject;

// Bounds each wait for a single event, not the whole run.
constexpr auto kWait = 10s;
const std::string kZone = "cardroomZone";
const std::string kName = "Meera";

struct Options {
    int tables = 1000;
    int blocks = 20;
    int perBlock = 25;
};

Options Parse(int argc, char** argv) {
    Options options;
    // Arguments come in pairs: "--tables 50 --blocks" sets 50 tables and ignores the lone last
    // name. An unknown name is skipped, but its value must still parse as a number.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::stoi(argv[i + 1]);
        if (name == "--tables") {
            options.tables = value;
        } else if (name == "--blocks") {
            options.blocks = value;
        } else if (name == "--per-block") {
            options.perBlock = value;
        }
    }
    return options;
}

// A client that waits, bounded, for the next event of a kind.
class Player {
public:
    Player() {
        // Only these five kinds are queued, in the order they arrive. The listeners hold this, so
        // a Player must not be moved or copied.
        for (auto type :
             {ClientEventType::Connection, ClientEventType::Login, ClientEventType::LoginError,
              ClientEventType::Logout, ClientEventType::ExtensionResponse}) {
            client.AddEventListener(type,
                                    [this](const ClientEvent& event) { events.push_back(event); });
        }
    }

    // Takes the oldest queued event of the kind and leaves the others in the queue for later
    // calls. The queue is searched before waiting, so an event that came during an earlier call is
    // found at once.
    std::optional<ClientEvent> Next(ClientEventType type) {
        const auto deadline = Clock::now() + kWait;
        while (Clock::now() < deadline) {
            for (auto it = events.begin(); it != events.end(); ++it) {
                if (it->type == type) {
                    // Copied first, because erase ends the life of the element the iterator points
                    // to.
                    ClientEvent event = *it;
                    events.erase(it);
                    return event;
                }
            }
            client.WaitForEvents(50ms);
            client.ProcessEvents();
        }
        return std::nullopt;
    }

    // Sends a command and returns the first answer that bears its name; answers to other commands
    // met on the way are dropped. An older answer to the same command still in the queue would be
    // taken for this one, so each request's answer must be consumed before the next is sent. Each
    // wait has its own 10 seconds.
    std::optional<DataObject> Ask(const std::string& command, const DataObject& params) {
        client.SendExtensionRequest(command, params);
        while (auto event = Next(ClientEventType::ExtensionResponse)) {
            if (event->command == command) {
                return *event->params;
            }
        }
        return std::nullopt;
    }

    realtime::Client client;
    std::vector<ClientEvent> events;
};

// Signed up, signed in and logged into the zone again under the proved name, as the app does.
bool SignIn(Player& player, std::uint16_t port) {
    player.client.Connect("127.0.0.1", port);
    auto connected = player.Next(ClientEventType::Connection);
    if (!connected || !connected->success) {
        return false;
    }
    player.client.Login(kName, "", kZone);
    // This takes the first login event out of the queue, so the last wait below can only be met by
    // the second login.
    if (!player.Next(ClientEventType::Login)) {
        return false;
    }
    const auto signedUp = player.Ask("su", testing_support::SignUpParams(kName, "secret-pass"));
    const auto signedIn = player.Ask("l", testing_support::LoginParams(kName, "secret-pass"));
    // The sign-up only has to be answered; whether the account works is decided by the login's
    // "s".
    if (!signedUp || !signedIn || !signedIn->GetBool("s")) {
        return false;
    }
    player.client.Logout();
    // Waits for the logout before logging in again, so the two do not overlap.
    player.Next(ClientEventType::Logout);
    player.client.Login(kName, "", kZone);
    return player.Next(ClientEventType::Login).has_value();
}

double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    // The position is rounded down: the default 500 samples give index 249 for p50 and 449 for
    // p90. The vector must not be empty.
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

int Run(const Options& options) {
    std::string folder = (std::filesystem::temp_directory_path() / "marigolds-tables-XXXXXX");
    if (!mkdtemp(folder.data())) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    // Removes the folder on every return below. It is declared before the server, the player and
    // the database, so it is destroyed after them, when they no longer use the files.
    struct Cleanup {
        std::string folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};

    server::ReferenceServerOptions serverOptions;
    serverOptions.game.host = "127.0.0.1";
    serverOptions.game.port = 0;
    serverOptions.game.dataDir = folder;
    serverOptions.game.log = [](std::string_view) {};
    serverOptions.httpPort.reset();
    // Sign-in is only preparation here, so the cheapest hashing shortens the start without
    // touching the measured figures.
    serverOptions.signIn->accounts.passwordStrength = server::PasswordHasher::Strength::Minimum;
    auto started = server::ReferenceServer::Start(std::move(serverOptions));
    if (!started) {
        std::cerr << "server: " << started.error() << "\n";
        return 1;
    }
    auto& reference = *started.value();

    Player player;
    if (!SignIn(player, reference.port())) {
        std::cerr << "the player could not sign in\n";
        return 1;
    }
    // Opens the same file the server is using. This handle serves both to create the club and to
    // run the plain SELECT.
    auto db = server::storage::Database::Open(std::filesystem::path(folder) /
                                              server::SignInServices::kDatabaseName);
    if (!db) {
        std::cerr << "database: " << db.error() << "\n";
        return 1;
    }
    server::clubs::SqliteClubStore clubs(db.value());
    const auto account = clubs.AccountOf(kName);
    // There are two things to check: the outer value says whether the lookup worked, the inner one
    // whether the account exists. Hence the double dereference below.
    if (!account || !*account) {
        std::cerr << "the player has no account\n";
        return 1;
    }
    const auto club = clubs.Create("Diwali Club", "", **account, "2026-12-24 10:00:00");
    if (!club) {
        std::cerr << "club: " << club.error() << "\n";
        return 1;
    }
    // Carries the first error out of the lambda. Once it is set the loop stops, and the run ends
    // below.
    std::optional<std::string> opening;
    reference.game().Run([&](server::World& world) {
        for (int i = 0; i < options.tables && !opening; ++i) {
            server::tables::RunningTable table;
            table.name = "Diwali table " + std::to_string(i);
            // Every third table is NoLimit, starting with table 0: of 1,000 tables 334 are NoLimit
            // and 666 Classic.
            table.type = i % 3 == 0 ? "NoLimit" : "Classic";
            table.seats = 6;
            table.minPlayers = 2;
            table.autoExtension = 120;
            table.boot = 10000;
            table.fee = 200;
            table.minBuyIn = 200000;
            if (auto room = reference.tables()->Open(world, *club, table); !room) {
                opening = room.error().message;
            }
        }
    });
    if (opening) {
        std::cerr << "opening: " << *opening << "\n";
        return 1;
    }

    DataObject params;
    params.PutUtfString("clubid", std::to_string(*club));
    // Built once and shared by all direct calls, so making the parameters is not part of the
    // handler's time.
    const auto request = std::make_shared<const DataObject>(params);
    // The three cases add their times here under their own names. The map sorts by name, which
    // sets the order of the printed lines.
    std::map<std::string, std::vector<double>> samples;
    std::size_t listed = 0;
    std::size_t answerBytes = 0;

    // The handler itself, on the strand, for the proved user's connection; the answer is taken
    // off the wire after each so the send queue never fills.
    const auto serverTime = [&]() -> bool {
        double micros = 0;
        reference.game().Run([&](server::World& world) {
            // The handler and the user are looked up before the clock starts. The clock also
            // starts inside Run, so waiting for the server to take up the work is left out.
            const auto* handler = world.extensions().Find(kZone, nullptr, "GetRunningTables");
            server::ExtensionRequest asked{world.FindUser(kName), "GetRunningTables", request,
                                           nullptr};
            const auto start = Clock::now();
            (*handler)(world, asked);
            micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        });
        // The opening's "ClubUpdate" pushes are passed over.
        auto answer = player.Next(ClientEventType::ExtensionResponse);
        while (answer && answer->command != "GetRunningTables") {
            answer = player.Next(ClientEventType::ExtensionResponse);
        }
        if (!answer || !answer->params->ContainsKey("GetRunningTables")) {
            return false;
        }
        // Both figures are overwritten each time, so the report shows those of the last answer.
        listed = answer->params->GetUtfStringArray("GetRunningTables").size();
        answerBytes = 0;
        // Adds up the record strings only, not the encoding around them.
        for (const auto& text : answer->params->GetUtfStringArray("GetRunningTables")) {
            answerBytes += text.size();
        }
        // The time is kept only once a proper answer has reached the client.
        samples["server handler"].push_back(micros);
        return true;
    };
    const auto plainSelect = [&]() -> bool {
        // The time covers preparing the statement, binding the club and reading all the rows;
        // nothing is reused from the previous call.
        const auto start = Clock::now();
        auto statement = db.value()->Prepare("SELECT name, record, opened FROM club_tables "
                                             "WHERE club_id = ?1 AND closed IS NULL ORDER BY name");
        if (!statement) {
            return false;
        }
        statement->Bind(1, *club);
        std::vector<std::string> rows;
        while (statement->Next() == server::storage::Statement::Step::Row) {
            // Joining the columns copies their text, so the data is really read and not just
            // stepped over.
            rows.push_back(statement->Text(0) + statement->Text(1) + statement->Text(2));
        }
        samples["plain SELECT"].push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // A row count other than the number of opened tables fails the measurement, so the
        // comparison cannot quietly run on different data.
        return static_cast<int>(rows.size()) == options.tables;
    };
    const auto roundTrip = [&]() -> bool {
        // Includes sending, the server's work, the way back and the client's decoding. The handler
        // case takes in its own answer before it returns, so Ask does not pick up a leftover one.
        const auto start = Clock::now();
        const auto answer = player.Ask("GetRunningTables", params);
        samples["client round trip"].push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        return answer && answer->ContainsKey("GetRunningTables");
    };

    // The position in this list is the number printed when a measurement fails: 0 is the handler,
    // 1 the SELECT, 2 the round trip.
    std::vector<std::function<bool()>> cases = {serverTime, plainSelect, roundTrip};
    std::vector<int> order;
    // Enters each case once per block: 20 blocks of three cases give 60 entries to shuffle.
    for (int block = 0; block < options.blocks; ++block) {
        for (int c = 0; c < static_cast<int>(cases.size()); ++c) {
            order.push_back(c);
        }
    }
    // The seed is fixed, so the same build uses the same order on each run. Mixing the cases
    // spreads slow drifts of the machine over all three.
    std::shuffle(order.begin(), order.end(), std::mt19937(24122026));
    for (int c : order) {
        // Each entry runs its case 25 times in a row, so 20 blocks give 500 samples per case.
        for (int i = 0; i < options.perBlock; ++i) {
            if (!cases[static_cast<std::size_t>(c)]()) {
                std::cerr << "measurement " << c << " failed\n";
                return 1;
            }
        }
    }

    std::cout << "GetRunningTables, one club with " << options.tables << " running tables ("
              << listed << " records, " << answerBytes / 1024 << " KiB of record text), "
              << options.blocks * options.perBlock << " answers each:\n";
    for (const auto& [name, values] : samples) {
        std::cout << "  " << name << ": p50 " << Percentile(values, 0.5) << " us, p90 "
                  << Percentile(values, 0.9) << " us\n";
    }
    // The ratios compare medians, so a few slow outliers hardly move them. A handler at 1500 us
    // against a SELECT at 500 us prints 3.
    const double select = Percentile(samples["plain SELECT"], 0.5);
    std::cout << "  ratio server handler / plain SELECT: "
              << Percentile(samples["server handler"], 0.5) / select << "\n"
              << "  ratio client round trip / plain SELECT: "
              << Percentile(samples["client round trip"], 0.5) / select << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Run reports failure by returning, not by exiting, so its locals are destroyed and the
    // temporary folder is removed on that path too.
    return Run(Parse(argc, argv));
}
