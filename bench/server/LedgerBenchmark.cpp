// What the chip ledger costs per movement on the server's database (WAL, synchronous=FULL): one
// Ledger::Transfer per transaction, and a hand's eight movements in one Ledger::Apply, against
// the same number of bare INSERTs of one row, each its own transaction. Blocks interleaved in
// random order; prints p50 per movement, movements per second and the ratios. The file lives
// under TMPDIR (or /tmp): point it at the disk to measure, since a memory file system makes
// fsync free.
#include "server/economy/Ledger.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdlib.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using server::economy::Movement;
using server::economy::Place;

// Both the number of seats in the ring of payments and the divisor that turns a batch's time into
// time per movement.
constexpr int kHandMovements = 8;
// Per movement, in microseconds.
std::map<std::string, std::vector<double>> samples;

// Each benchmark call gets its own new database, so no rows carry over between repetitions. If
// setup fails, the state is already marked as skipped and `db` stays null, so callers must check
// it before use.
struct Scratch {
    std::string folder;
    std::shared_ptr<server::storage::Database> db;

    explicit Scratch(benchmark::State& state) {
        // mkdtemp overwrites the six X's in place, so `folder` holds the real path afterwards.
        folder = std::filesystem::temp_directory_path() / "marigolds-ledger-XXXXXX";
        if (!mkdtemp(folder.data())) {
            state.SkipWithError("no temporary folder");
            // An empty name tells the destructor that there is no folder to remove.
            folder.clear();
            return;
        }
        auto opened =
            server::storage::Database::Open(std::filesystem::path(folder) / "server.sqlite3");
        if (!opened) {
            state.SkipWithError(opened.error().c_str());
            return;
        }
        db = opened.value();
    }
    ~Scratch() {
        // Let go of the database before deleting its files; left to itself, the member would be
        // destroyed only after this body had run.
        db.reset();
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }
};

// `step` returns true on success and is the only thing timed. `per` is the number of movements in
// one step: a batch of 8 taking 400 us is kept as 50 us.
template <class Step>
void Measure(benchmark::State& state, const std::string& name, int per, Step step) {
    // Repetitions of a case append to the same vector, so its median spans all its blocks.
    auto& kept = samples[name];
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool done = step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!done) {
            // A failed step leaves no sample, and the loop must be left explicitly after
            // SkipWithError.
            state.SkipWithError("the write failed");
            break;
        }
        state.SetIterationTime(seconds);
        kept.push_back(seconds * 1e6 / per);
    }
}

void BM_BareInsert(benchmark::State& state) {
    Scratch scratch(state);
    // Execute's result is true on failure, as are those of Run, Mint, Transfer and Apply below.
    if (!scratch.db || scratch.db->Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY, "
                                           "amount INTEGER NOT NULL, reason TEXT NOT NULL)")) {
        state.SkipWithError("no table");
        return;
    }
    Measure(state, "insert", 1, [&] {
        // Preparing the statement is inside the timed step, so the baseline includes it.
        auto insert = scratch.db->Prepare("INSERT INTO rows (amount, reason) VALUES (?, ?)");
        return insert && !insert->Bind(1, std::int64_t{100}).Bind(2, "pot").Run();
    });
}

void BM_LedgerTransfer(benchmark::State& state) {
    Scratch scratch(state);
    if (!scratch.db) {
        return;
    }
    server::economy::Ledger ledger(scratch.db);
    const Place a = Place::TableStake(1, 1);
    const Place b = Place::TableStake(1, 2);
    if (ledger.Mint(a, 1'000'000'00, "bench") || ledger.Mint(b, 1'000'000'00, "bench")) {
        state.SkipWithError("no chips");
        return;
    }
    bool forth = true;
    Measure(state, "transfer", 1, [&] {
        // Flipped before use, so the first transfer goes from b to a and the next one back. The
        // balances never drift by more than one transfer, however many iterations run.
        forth = !forth;
        return !ledger.Transfer(forth ? a : b, forth ? b : a, 1'00, "pot", {1, 1});
    });
}

void BM_LedgerHand(benchmark::State& state) {
    Scratch scratch(state);
    if (!scratch.db) {
        return;
    }
    server::economy::Ledger ledger(scratch.db);
    std::vector<Movement> hand;
    for (int seat = 0; seat < kHandMovements; ++seat) {
        const Place stake = Place::TableStake(1, seat);
        if (ledger.Mint(stake, 1'000'000'00, "bench")) {
            state.SkipWithError("no chips");
            return;
        }
        // The payments form a ring, with seat 7 paying seat 0 as (7 + 1) % 8 = 0. Each stake pays
        // and receives 100, so a batch leaves balances unchanged and can be applied repeatedly.
        hand.push_back(
            {stake, Place::TableStake(1, (seat + 1) % kHandMovements), 1'00, "pot", {1, 1}});
    }
    Measure(state, "hand batch", kHandMovements, [&] { return !ledger.Apply(hand); });
}

// Manual time makes the library report what Measure passes to SetIterationTime.
BENCHMARK(BM_BareInsert)->UseManualTime()->Iterations(200)->Repetitions(10);
BENCHMARK(BM_LedgerTransfer)->UseManualTime()->Iterations(200)->Repetitions(10);
BENCHMARK(BM_LedgerHand)->UseManualTime()->Iterations(50)->Repetitions(10);

// Takes a copy, so sorting leaves the recorded order alone. With an even count it picks the upper
// middle value: index 2 of 4.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {interleaving, aggregates});
    // The user's flags come after the defaults, so they override them.
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    std::map<std::string, double> p50;
    for (const auto& [name, values] : samples) {
        p50[name] = Median(values);
        std::cout << name << ": p50 " << p50[name] << " us per movement, "
                  << (p50[name] > 0 ? 1e6 / p50[name] : 0) << " per second (" << values.size()
                  << " samples)\n";
    }
    // Indexing adds a zero for a case that did not run, so without the baseline no ratio is
    // printed.
    if (p50["insert"] > 0) {
        std::cout << "ratio transfer / insert at p50 = " << p50["transfer"] / p50["insert"]
                  << "\nratio hand batch per movement / insert at p50 = "
                  << p50["hand batch"] / p50["insert"] << std::endl;
    }
    benchmark::Shutdown();
    return 0;
}
