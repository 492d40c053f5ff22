// What synchronous=FULL costs the server's database: one account written (a sign-up's insert)
// with the database's own setting, FULL, against the same write with NORMAL, in one run, their
// blocks interleaved in random order. Prints p50 of both and their ratio. The file lives under
// TMPDIR (or /tmp): point it at the disk to measure, since a memory file system makes fsync free.
#include "server/accounts/SqliteAccountStore.h"
#include "server/storage/Database.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdlib.h>

namespace {

using Clock = std::chrono::steady_clock;
// Times in microseconds by setting name. AccountWrite appends over all repetitions and main reads
// them after the benchmarks have run.
std::map<std::string, std::vector<double>> samples;

// `synchronous` empty: the database's own setting.
void AccountWrite(benchmark::State& state, const std::string& synchronous) {
    std::string folder = (std::filesystem::temp_directory_path() / "marigolds-durability-XXXXXX");
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // Each call opens a new database in its own folder, so no repetition sees the rows of
        // another.
        auto db = server::storage::Database::Open(std::filesystem::path(folder) / "server.sqlite3");
        if (!db) {
            state.SkipWithError(db.error().c_str());
            return;
        }
        // SQLite keeps this setting per connection, so it has to go to the same handle the store
        // is opened on, before the first write.
        if (!synchronous.empty()) {
            (*db)->Execute("PRAGMA synchronous=" + synchronous);
        }
        auto opened = server::SqliteAccountStore::Open(db.value());
        if (!opened) {
            state.SkipWithError(opened.error().c_str());
            return;
        }
        auto store = std::move(opened.value());
        server::Account account;
        // A ready-made string, so that no password hashing is done in this benchmark's own code.
        account.passwordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo";
        account.amount = 10000;
        account.signUpDateTime = "2025-01-01 00:00:00";
        // Can restart at 0 on every call because the database is new.
        std::int64_t n = 0;
        // A reference into a std::map stays valid when other keys are added, so it can be held for
        // the whole loop.
        auto& kept = samples[synchronous.empty() ? "FULL" : synchronous];
        for (auto _ : state) {
            // Name, email and phone all change with n, so no account repeats another's. The first
            // is player0 with +15550000000, the next player1 with +15550000001; n moves on only in
            // the last of the three.
            account.username = "player" + std::to_string(n);
            account.email = account.username + "@example.test";
            account.phoneNumber = "+1" + std::to_string(5550000000 + n++);
            // Only Create lies between the two clock readings; building the strings stays outside.
            const auto start = Clock::now();
            const bool created = store->Create(account).has_value();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!created) {
                state.SkipWithError("the account was not written");
                break;
            }
            // UseManualTime makes the library take this value, in seconds, as the iteration's
            // time.
            state.SetIterationTime(seconds);
            kept.push_back(seconds * 1e6);
        }
    }
    // The inner block has ended, so the store and the database handle are released before their
    // files are deleted.
    std::filesystem::remove_all(folder);
}

void BM_AccountWriteFull(benchmark::State& state) {
    AccountWrite(state, "");
}
void BM_AccountWriteNormal(benchmark::State& state) {
    AccountWrite(state, "NORMAL");
}
// 200 writes in each of 10 repetitions give 2000 samples for a setting when all succeed. The fixed
// count also spares the library's trial runs, whose writes would land in samples too.
BENCHMARK(BM_AccountWriteFull)->UseManualTime()->Iterations(200)->Repetitions(10);
BENCHMARK(BM_AccountWriteNormal)->UseManualTime()->Iterations(200)->Repetitions(10);

// For an even count this is the upper of the two middle values: index 1000 of 2000. Empty input
// gives 0, which main takes as nothing to compare.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // The defaults go in between the program name and the user's arguments, so a flag given on the
    // command line is parsed later and overrides them. They are char arrays because Initialize
    // takes non-const pointers.
    std::vector<char*> args{argv[0]};
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    args.insert(args.end(), {interleaving, aggregates});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    std::map<std::string, double> p50;
    for (const auto& [name, values] : samples) {
        p50[name] = Median(values);
        std::cout << name << ": p50 " << p50[name] << " us (" << values.size() << " writes)\n";
    }
    // A setting that did not run, for example because of a filter, reads as 0 here, so this test
    // also prevents a division by zero.
    if (p50["NORMAL"] > 0) {
        std::cout << "ratio FULL / NORMAL at p50 = " << p50["FULL"] / p50["NORMAL"] << std::endl;
    }
    benchmark::Shutdown();
    return 0;
}
