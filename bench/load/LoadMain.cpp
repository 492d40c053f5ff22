// The load run: a thousand simulated players over the real protocol against a real
// marigolds-server: sign-up, lobby, clubs, Teen Patti and Rummy tables with bots, then play
// for the run's time. Reports the latency from an action to its broadcast, hands per second,
// the server's CPU and memory over time, errors, lost or reordered messages and the ledger's
// audit. Loopback only. Usage: bench_load --help.
#include "LoadOptions.h"
#include "Sampler.h"
#include "ServerProcess.h"
#include "Setup.h"
#include "server/accounts/SignInServices.h"
#include "server/economy/Ledger.h"
#include "server/storage/Database.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using load::Clock;

// Only ever raises the soft limit, and no further than the hard limit, which is as far as an
// ordinary process may go.
void RaiseFileLimit(rlim_t needed) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < needed) {
        limit.rlim_cur = std::min(limit.rlim_max, needed);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Takes the first three fields, the averages over 1, 5 and 15 minutes.
std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Counts the cores in this process's affinity mask, which can be fewer than the machine has; 0
// means the mask could not be read.
int CoresAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The last element is printed as the maximum, so the values must be in ascending order once the
// percentiles have been taken. The vector is passed by non-const reference, and callers should not
// count on its order surviving.
void PrintLatency(const std::string& kind, std::vector<double>& values) {
    const double p50 = load::Percentile(values, 0.5);
    const double p99 = load::Percentile(values, 0.99);
    std::printf("  %-8s %8zu actions  p50 %7.2f ms  p99 %7.2f ms  max %8.2f ms\n", kind.c_str(),
                values.size(), p50, p99, values.empty() ? 0.0 : values.back());
}

// The cores used between two samples of the server.
double CoresBetween(const load::Sampler::Row& from, const load::Sampler::Row& to) {
    // CPU time over elapsed time: 30 CPU seconds spent within 10 s are 3 cores. Samples with no
    // time between them give 0 instead of a division by zero.
    return to.at > from.at ? (to.cpuSeconds - from.cpuSeconds) / (to.at - from.at) : 0;
}

} // namespace

// Exit codes: 0 for a clean run, 1 when the server could not be started or the run found problems,
// 2 for bad options.
int main(int argc, char** argv) {
    load::LoadOptions options;
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::cout << load::Usage();
        return 0;
    }
    if (auto error = load::ParseOptions(argc, argv, options)) {
        std::cerr << "bench_load: " << *error << "\n" << load::Usage();
        return 2;
    }
    // Two descriptors per player and 512 to spare, so 1,000 players ask for 2,512. Done before the
    // server is started, as a child process inherits its parent's limits.
    RaiseFileLimit(static_cast<rlim_t>(options.players) * 2 + 512);
    char tag[8];
    // Five digits and the terminator fit the eight bytes: process 42 gives 00042 and 1234567 gives
    // 34567. The tag goes into the folder's name and to the setup steps.
    std::snprintf(tag, sizeof tag, "%05d", static_cast<int>(getpid() % 100000));

    // The server: ours in a fresh folder, or the one named.
    load::ServerProcess server;
    std::filesystem::path dataDir = options.serverDataDir;
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    int pid = options.serverPid;
    if (options.address.empty()) {
        const auto base = std::filesystem::temp_directory_path() /
                          ("marigolds-load-" + std::string(tag) + "XXXXXX");
        std::string pattern = base.string();
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string,
        // and the pattern is the real path afterwards.
        if (!mkdtemp(pattern.data())) {
            std::cerr << "bench_load: no temporary folder" << std::endl;
            return 1;
        }
        dataDir = pattern;
        // The demo bank covers every player's starting chips in the demo club.
        const auto config = dataDir / "load-config.json";
        // With 1,000 players this allows 1,256 connections and a bank of 4,000,000 chips; up to
        // 250 players the floor of 1,000,000 applies. The temporary stream closes at the end of
        // the statement, so the file is complete before the server starts.
        std::ofstream(config) << "{\"maxConnections\": " << options.players + 256
                              << ", \"demo\": {\"bankChips\": "
                              << std::max<long long>(1000000, 4000LL * options.players) << "}}\n";
        const auto binary = options.serverBinary.empty()
                                ? std::filesystem::path(MARIGOLDS_SERVER_BINARY)
                                : options.serverBinary;
        // An empty string means the server started; the process id and port are read only after
        // that.
        if (auto error = server.Start(binary, dataDir, config); !error.empty()) {
            std::cerr << "bench_load: " << error << std::endl;
            return 1;
        }
        pid = server.pid();
        port = server.port();
    } else {
        // Splits at the last colon: the host stands before it and the port after it.
        const auto colon = options.address.rfind(':');
        host = options.address.substr(0, colon);
        port = static_cast<std::uint16_t>(std::stoi(options.address.substr(colon + 1)));
    }

    std::printf("bench_load: %d players (%.0f%% Rummy), %d s of play, %d cores on the machine, "
                "%d allowed to this run, load average %s\n",
                options.players, options.rummyShare * 100, options.seconds,
                static_cast<int>(std::thread::hardware_concurrency()), CoresAllowed(),
                LoadAverage().c_str());
    // Flushed so that the line shows up before the long run even when the output goes to a file.
    std::fflush(stdout);
    // The callback gives the running total of sent actions, which the rows carry so that the
    // report can work out actions per second.
    load::Sampler sampler(pid, std::chrono::seconds(options.sampleSeconds),
                          [] { return static_cast<long long>(load::LoadStats::SentByAll()); });
    // Taken before any player connects: the server's footprint at rest.
    const auto idle = sampler.Now();

    load::Crowd crowd;
    load::Setup setup(options, crowd, host, port);
    std::vector<load::Step> steps;
    std::vector<double> signUpMs;
    // The order of the steps is fixed, since the report picks them by position: steps[1] is the
    // sign-up, whose seconds give the accounts per second, and steps[2] the lobby, whose count is
    // printed as players signed in.
    steps.push_back(setup.Connect(tag));
    steps.push_back(setup.SignUp(64, signUpMs));
    steps.push_back(setup.Lobby());
    // The signed-in crowd in the lobby, before any table: the base of the cost per table.
    const auto lobbyFrom = sampler.Now();
    // The condition is never true, so only the time limit ends the pumping: 5 s, or the warm-up
    // time if that is shorter. The players are kept going meanwhile, so the sample pair shows a
    // live lobby.
    setup.PumpUntil([](load::SimPlayer&) { return false; }, std::min(5, options.warmUpSeconds));
    const auto lobby = sampler.Now();
    steps.push_back(setup.Clubs(tag));
    steps.push_back(setup.SeatTeenPatti());
    steps.push_back(setup.SeatRummy());
    std::printf("setup:\n");
    for (const auto& step : steps) {
        std::printf("  %-70s %4d of %4d  %7.1f s\n", step.name.c_str(), step.done, step.asked,
                    step.seconds);
    }
    if (!signUpMs.empty()) {
        std::vector<double> ms = signUpMs;
        std::printf("  sign-up to signed-in: p50 %.0f ms, p99 %.0f ms, %.1f accounts/s "
                    "(64 at once)\n",
                    load::Percentile(ms, 0.5), load::Percentile(ms, 0.99),
                    static_cast<double>(ms.size()) / steps[1].seconds);
    }
    // Kept so that failures during play can be told apart by subtraction later.
    const int failedInSetup = crowd.Failed();
    load::LoadStats setupStats;
    // Moves the setup's figures aside and leaves fresh ones in their place, so latencies and
    // errors of play start from nothing. This must happen before the loader threads start.
    for (auto& stats : crowd.stats) {
        setupStats.Merge(std::move(stats));
        stats = load::LoadStats();
    }
    std::fflush(stdout);

    // Play: each loader thread drives every L-th player.
    const int tables = crowd.teenPattiTables + crowd.rummyRooms;
    const auto playStart = Clock::now();
    const auto playEnd = playStart + std::chrono::seconds(options.seconds);
    const auto atStart = sampler.Now();
    const auto selfAtStart = load::SampleProcess(getpid());
    std::vector<std::thread> loaders;
    for (int k = 0; k < options.loaders; ++k) {
        // k is captured by value because the loop changes it while threads are running. The other
        // references stay valid because every thread is joined below.
        loaders.emplace_back([&, k] {
            while (Clock::now() < playEnd) {
                const auto now = Clock::now();
                // With 4 loaders, thread 1 pumps players 1, 5, 9 and so on. No player belongs to
                // two threads, so pumping a player needs no lock against the other loaders.
                for (std::size_t i = static_cast<std::size_t>(k); i < crowd.players.size();
                     i += static_cast<std::size_t>(options.loaders)) {
                    crowd.players[i]->Pump(now);
                }
                // Keeps a loader from spinning on a core the server could use. The price is that a
                // message may wait at least this long for its player's next turn.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    std::this_thread::sleep_until(playStart + std::chrono::seconds(options.warmUpSeconds));
    // The per-table cores and memory are measured from here, so the rush of the first hands stays
    // out of them.
    const auto warm = sampler.Now();
    std::this_thread::sleep_until(playEnd);
    // The statistics may be read and merged only once no loader can still be writing to them.
    for (auto& loader : loaders) {
        loader.join();
    }
    const auto atEnd = sampler.Now();
    const auto selfAtEnd = load::SampleProcess(getpid());
    // Measured instead of taken from the options, since the last passes of the loaders can run
    // past the planned end.
    const double played = std::chrono::duration<double>(Clock::now() - playStart).count();
    const auto finished = Clock::now();
    load::LoadStats stats;
    // Finish comes before the merge, so whatever a player still records at the end is included.
    // All players get the same closing time.
    for (auto& player : crowd.players) {
        player->Finish(finished);
    }
    for (auto& perLoader : crowd.stats) {
        stats.Merge(std::move(perLoader));
    }
    // Read before the players are cleared below.
    const int failedInPlay = crowd.Failed() - failedInSetup;
    crowd.players.clear();
    crowd.network.clear();
    // The sampler stops before the server does, so no row describes a process that is shutting
    // down.
    const auto rows = sampler.Stop();

    std::string stopped;
    // True only for a server started here; one named by its address is left running. A non-empty
    // answer from Stop is printed and makes the run unclean.
    if (server.pid() > 0) {
        stopped = server.Stop(60);
    }

    // Report.
    std::printf("play: %.0f s at %d tables (%d Teen Patti in %d clubs, %d Rummy rooms)\n", played,
                tables, crowd.teenPattiTables, crowd.clubs, crowd.rummyRooms);
    std::printf("action -> its broadcast:\n");
    // Collects the values of every kind, because overall percentiles have to come from all the
    // values and cannot be averaged from those of the kinds.
    std::vector<double> all;
    for (auto& [kind, values] : stats.latencies) {
        all.insert(all.end(), values.begin(), values.end());
        PrintLatency(kind, values);
    }
    PrintLatency("all", all);
    const auto digests = load::CheckDigests(stats.handDigests);
    std::int64_t rummyHands = 0;
    {
        // One hand can be recorded by several players, so its key is counted once: sorting puts
        // equal keys side by side, which unique needs. Keys that begin with Dummy count as Rummy
        // hands, and the rest are reported as Teen Patti.
        std::vector<std::string> keys;
        for (const auto& [hand, digest] : stats.handDigests) {
            keys.push_back(hand);
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const auto& key : keys) {
            rummyHands += key.rfind("Dummy", 0) == 0 ? 1 : 0;
        }
    }
    std::printf("hands: %lld played (%lld Teen Patti, %lld Rummy), %.2f hands/s\n",
                static_cast<long long>(digests.hands),
                static_cast<long long>(digests.hands - rummyHands),
                static_cast<long long>(rummyHands), static_cast<double>(digests.hands) / played);
    std::printf(
        "messages: %lld hands seen by two players or more, %lld whose messages differ "
        "between players%s%s; %lld hand numbers out of sequence; %lld of %lld actions "
        "without their broadcast\n",
        static_cast<long long>(digests.compared), static_cast<long long>(digests.mismatched),
        digests.example.empty() ? "" : ", first ", digests.example.c_str(),
        static_cast<long long>(stats.handsOutOfSequence), static_cast<long long>(stats.actionsLost),
        static_cast<long long>(stats.actionsSent));
    std::printf("server over time (s since start, cores, resident MiB, threads, actions/s):\n");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rate between neighbouring rows: 12,000 actions growing to 13,500 within 5 s are 300
        // a second. The first row has nothing before it and shows 0.
        const double actionsPerSecond =
            i == 0 || rows[i].at <= rows[i - 1].at
                ? 0
                : static_cast<double>(rows[i].actions - rows[i - 1].actions) /
                      (rows[i].at - rows[i - 1].at);
        std::printf("  %7.0f %6.2f %8.1f %4d %8.1f\n", rows[i].at, rows[i].cores,
                    rows[i].residentMiB, rows[i].threads, actionsPerSecond);
    }
    const double playCores = CoresBetween(warm, atEnd);
    const double lobbyCores = CoresBetween(lobbyFrom, lobby);
    std::printf("server: idle %.1f MiB; %d players signed in, in the lobby: %.1f MiB, %.3f "
                "cores; playing (after %d s of warm-up): %.2f cores, %.1f MiB at the end\n",
                idle.residentMiB, steps[2].done, lobby.residentMiB, lobbyCores,
                options.warmUpSeconds, playCores, atEnd.residentMiB);
    // Either sample may be missing, and then the line is left out.
    if (selfAtStart && selfAtEnd) {
        std::printf("load program (players, on the same cores): %.2f cores, %.1f MiB\n",
                    (selfAtEnd->cpuSeconds - selfAtStart->cpuSeconds) / played,
                    selfAtEnd->residentMiB);
    }
    // Memory of play: the mean after warm-up, as the allocator gives some back now and then.
    double playMiB = 0;
    int playRows = 0;
    // Only rows between the end of the warm-up and the end of play count. If the sampling interval
    // is so long that none falls there, the sample at the end stands in.
    for (const auto& row : rows) {
        if (row.at >= warm.at && row.at <= atEnd.at) {
            playMiB += row.residentMiB;
            ++playRows;
        }
    }
    playMiB = playRows > 0 ? playMiB / playRows : atEnd.residentMiB;
    // Guards the divisions by the number of tables. The lobby's figures are subtracted first: 500
    // MiB in play against 300 in the lobby over 100 tables is 2 MiB each, and 2.5 cores against
    // 0.5 is 0.02 each, or 50 tables per core.
    if (tables > 0) {
        std::printf("cost per table (%d players per table on average): %.3f MiB (%.1f MiB "
                    "playing, mean after warm-up), %.4f cores (%.0f tables per core)\n",
                    options.players / tables, (playMiB - lobby.residentMiB) / tables, playMiB,
                    (playCores - lobbyCores) / tables,
                    playCores > lobbyCores ? tables / (playCores - lobbyCores) : 0.0);
    }
    std::printf("resident memory slope after warm-up: %+.1f MiB per hour (%.1f MiB at play "
                "start)\n",
                load::ResidentSlopePerHour(rows, warm.at), atStart.residentMiB);
    std::int64_t errorCount = 0;
    for (const auto& [what, count] : stats.errors) {
        errorCount += count;
    }
    std::printf("errors in play: %lld; players failed: %d (in setup %d)\n",
                static_cast<long long>(errorCount), failedInPlay, failedInSetup);
    // Prints the errors of setup first, then those of play; the pointer tells which map is being
    // read.
    for (const auto* from : {&setupStats.errors, &stats.errors}) {
        std::vector<std::pair<std::int64_t, std::string>> sorted;
        for (const auto& [what, count] : *from) {
            sorted.emplace_back(count, what);
        }
        // Sorting through reverse iterators puts the largest counts first, and the loop below
        // shows at most twelve per phase.
        std::sort(sorted.rbegin(), sorted.rend());
        for (std::size_t i = 0; i < sorted.size() && i < 12; ++i) {
            std::printf("  %s %6lld  %s\n", from == &stats.errors ? "play " : "setup",
                        static_cast<long long>(sorted[i].first), sorted[i].second.c_str());
        }
    }

    // Starts as true, so an audit that is not run does not by itself make the result a problem.
    bool auditOk = true;
    // The database is opened only when this program has no server process of its own left, so the
    // audit does not read books that process is still writing.
    if (!dataDir.empty() && (server.pid() == 0)) {
        const auto file = dataDir / server::SignInServices::kDatabaseName;
        auto db = server::storage::Database::Open(file);
        if (!db) {
            std::printf("ledger audit: could not open %s: %s\n", file.c_str(), db.error().c_str());
            auditOk = false;
        } else if (auto report = server::economy::Ledger(db.value()).Audit(); !report) {
            std::printf("ledger audit: failed: %s\n", report.error().c_str());
            auditOk = false;
        } else {
            auditOk = report.value().ok();
            std::printf("ledger audit: %s\n", report.value().Summary().c_str());
        }
    } else {
        std::printf("ledger audit: not run (no data folder of a stopped server)\n");
    }
    if (!stopped.empty()) {
        std::printf("server stop: %s\n", stopped.c_str());
    }
    // Every check must pass. The counted errors printed above are for information and do not
    // decide the result.
    const bool clean = auditOk && stopped.empty() && digests.mismatched == 0 &&
                       stats.handsOutOfSequence == 0 && stats.actionsLost == 0 &&
                       failedInPlay == 0 && failedInSetup == 0;
    std::printf("result: %s\n", clean ? "clean" : "PROBLEMS (see above)");
    if (options.address.empty()) {
        // Only a folder made by this run is ever removed, which is why a named server is excluded.
        // After problems it is kept even unasked, so the database and log can be examined.
        if (options.keepData || !clean) {
            std::printf("data and server log kept in %s\n", dataDir.c_str());
        } else {
            std::filesystem::remove_all(dataDir);
        }
    }
    return clean ? 0 : 1;
}
