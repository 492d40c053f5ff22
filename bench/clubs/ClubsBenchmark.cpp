// What two club commands cost on a busy club's database (WAL, synchronous=FULL), against the
// bare SQL that reads or writes the same rows:
// - "ClubData" over a year: the store's PlayOf for the whole year (10,000 hands of 40 tables,
//   100,000 ledger rows, and as many rows of other clubs), against one indexed SELECT of the
//   same rows by table and time, each row read;
// - "SendOut" to 100 members: the command's store and ledger work (the members, the bank's
//   balance, one Ledger::Apply of 100 movements), against 100 bare UPDATEs of chip_places in one
//   transaction.
// Runs interleaved, the median of each; prints both and their ratio. The file lives under TMPDIR
// (or /tmp): point it at the disk to count the fsync.
#include "server/clubs/SqliteClubStore.h"
#include "server/economy/Ledger.h"
#include "server/storage/Transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdlib.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using server::economy::Movement;
using server::economy::Place;
using server::storage::Database;

// The same 100 accounts are members of both clubs.
constexpr int kMembers = 100;
constexpr int kTables = 40;
// Hands per club; the seed writes twice as many, half of them for the other club.
constexpr int kHands = 10'000;
// Nine stake-to-stake rows and one fee row per hand.
constexpr int kRowsPerHand = 10;
// Odd, so the median is one real run: the fifth of nine in sorted order.
constexpr int kRuns = 9;
// Must agree with the seed, whose ledger insert computes the club as 1 + n % 2 and so gives the
// even hands to this one.
constexpr std::int64_t kClub = 1;
constexpr std::int64_t kOtherClub = 2;

// For calls that return an error only when they fail; an empty optional lets the program go on.
void Check(std::optional<std::string> error, const char* what) {
    if (error) {
        std::cerr << what << ": " << *error << std::endl;
        std::exit(1);
    }
}

// Unwraps a result or ends the program with the error. The value is moved out, so the caller owns
// it.
template <class T> T Checked(realtime::Expected<T, std::string> value, const char* what) {
    if (!value) {
        std::cerr << what << ": " << value.error() << std::endl;
        std::exit(1);
    }
    return std::move(*value);
}

// Binds the numbers to ?1 onwards and the text to the place after the last of them: {m} with a
// name gives ?1 = m and ?2 = the name. An empty text binds nothing. The statement is prepared anew
// on each call.
void Run(Database& db, const std::string& sql, std::initializer_list<std::int64_t> values,
         const std::string& text = {}) {
    auto statement = Checked(db.Prepare(sql), sql.c_str());
    int i = 1;
    for (const auto value : values) {
        statement.Bind(i++, value);
    }
    if (!text.empty()) {
        statement.Bind(i, text);
    }
    Check(statement.Run(), sql.c_str());
}

// Members, two clubs, their tables and a year of hands written straight into the file.
void Seed(Database& db) {
    // One transaction around the whole seed; otherwise SQLite would commit each of the several
    // hundred inserts on its own.
    auto transaction = Checked(server::storage::Transaction::Begin(db), "begin");
    for (int m = 1; m <= kMembers; ++m) {
        const std::string name = "member" + std::to_string(m);
        Run(db,
            "INSERT INTO accounts (id, username, username_key, nickname, password_hash, email, "
            "phone_number, image, device_type, device_id, sign_up_type, referral_code, "
            "referred_by, amount, sign_up_time) VALUES (?1, ?2, ?2, ?2, '', '', '', '', '', '', "
            "'normal', ?2, '', 0, '2026-01-01 00:00:00')",
            {m}, name);
    }
    for (const std::int64_t club : {kClub, kOtherClub}) {
        Run(db,
            "INSERT INTO clubs (id, name, description, manager_id, created) VALUES (?1, 'Club ' "
            "|| ?1, '', 1, '2026-01-01 00:00:00')",
            {club});
        // Account 1 gets the manager's role, matching the manager_id of 1 written to the club
        // above.
        for (int m = 1; m <= kMembers; ++m) {
            Run(db,
                "INSERT INTO club_members (club_id, account_id, role, status, joined) VALUES "
                "(?1, ?2, CASE WHEN ?2 = 1 THEN 'manager' ELSE 'member' END, 'active', "
                "'2026-01-01 00:00:00')",
                {club, m});
        }
        // No id is given: the ledger insert below counts on this order numbering the first club's
        // tables 1 to 40 and the second's 41 to 80. Its hand n = 3, for example, belongs to club 1
        // + 3 % 2 = 2 and table 40 + 1 + 1 = 42, has hand_id 2 and winner 1 + 111 % 100 = 12; its
        // row k = 9 is the fee, from member 12 to club 2, of 109.
        for (int t = 0; t < kTables; ++t) {
            Run(db,
                "INSERT INTO club_tables (club_id, name, record, opened, closed) VALUES (?1, "
                "'Table ' || ?1 || '-' || ?2, '{\"boot\": 1000, \"tableType\": \"Classic\"}', "
                "'2026-01-01 00:00:00', '2026-12-31 00:00:00')",
                {club, t});
        }
    }
    // Hand n is the other club's when n is odd, as on a shared server: nine rows from a loser's
    // stake to the winner's, then the fee from the winner's stake, at times spread over the year.
    Run(db, R"sql(
WITH RECURSIVE hands (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM hands WHERE n < ?1 - 1),
rows (k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM rows WHERE k < ?2 - 1),
played AS (SELECT n, k, 1 + n % 2 AS club, (n % 2) * ?3 + 1 + (n / 2) % ?3 AS tab,
                  1 + (n * 37) % ?4 AS winner, 1 + (n * 13 + k * 7 + 1) % ?4 AS loser
           FROM hands, rows)
INSERT INTO chip_ledger (from_kind, from_owner, from_member, to_kind, to_owner, to_member, amount,
                         reason, time, table_id, hand_id)
SELECT 'stake', tab, CASE WHEN k = ?2 - 1 THEN winner ELSE loser END,
       CASE WHEN k = ?2 - 1 THEN 'fee' ELSE 'stake' END,
       CASE WHEN k = ?2 - 1 THEN club ELSE tab END, CASE WHEN k = ?2 - 1 THEN 0 ELSE winner END,
       100 + k, 'hand', datetime('2026-01-01', '+' || (n * (31536000 / ?1)) || ' seconds'), tab,
       n / 2 + 1
FROM played ORDER BY n, k)sql",
        {kHands * 2, kRowsPerHand, kTables, kMembers});
    // Without the commit the rows would be gone before the measurements start.
    Check(transaction.Commit(), "commit");
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Measures elapsed time in milliseconds, not CPU time, so waiting for the disk counts. The step's
// result is dropped; the steps hand values out through what they capture.
template <class Step> double Timed(Step step) {
    const auto start = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main() {
    // mkdtemp replaces the six X's in this string with the name it picked, so afterwards folder
    // holds the path of the real directory.
    std::string folder = std::filesystem::temp_directory_path() / "marigolds-clubs-XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::cerr << "no temporary folder" << std::endl;
        return 1;
    }
    // Kept in a variable instead of returned at the final check, so that the folder is removed in
    // that case too.
    int status = 0;
    {
        auto db =
            Checked(Database::Open(std::filesystem::path(folder) / "accounts.sqlite3"), "open");
        Seed(*db);
        server::clubs::SqliteClubStore store(db);
        server::economy::Ledger ledger(db);
        // Fills the bank before the timing. A send-out takes 100 from it for each of 100 members,
        // so the nine runs need 90,000 and the bank never runs short.
        if (auto refused = ledger.Mint(Place::ClubBank(kClub), 100'000'000'000, "bench bank")) {
            std::cerr << "mint: " << refused->message << std::endl;
            return 1;
        }

        server::clubs::ClubStore::PlayRows year;
        // The start is included and the end is not. The seeded hands lie 31536000 / 20000 = 1576 s
        // apart, so the last, n = 19999, falls 31,518,424 s into the year and is still inside.
        year.since = "2026-01-01 00:00:00";
        year.before = "2027-01-01 00:00:00";
        std::vector<double> command, select, sendOut, updates;
        std::int64_t hands = 0, rowsRead = 0;
        // Each pass times all four steps once, so a slow spell of the disk or a warming cache
        // touches both sides of a ratio.
        for (int run = 0; run < kRuns; ++run) {
            command.push_back(Timed([&] {
                auto play = Checked(store.PlayOf(kClub, year), "PlayOf");
                // Kept for the check after the loop, which also shows that the other club's hands
                // were not counted.
                hands = play.hands;
            }));
            select.push_back(Timed([&] {
                auto bare = Checked(
                    db->Prepare("SELECT l.amount, l.to_kind, l.from_member, l.to_member, "
                                "l.hand_id, l.time FROM chip_ledger l WHERE l.table_id IN "
                                "(SELECT id FROM club_tables WHERE club_id = ?1) AND l.time >= "
                                "?2 AND l.time < ?3"),
                    "bare select");
                bare.Bind(1, kClub).Bind(2, year.since).Bind(3, year.before);
                std::int64_t sum = 0, rows = 0;
                // Reads all six selected columns of each row, so that the comparison includes
                // fetching them and not just stepping through the rows.
                while (bare.Next() == server::storage::Statement::Step::Row) {
                    sum += bare.Int(0) + bare.Int(2) + bare.Int(3) + bare.Int(4) +
                           static_cast<std::int64_t>(bare.Text(1).size() + bare.Text(5).size());
                    ++rows;
                }
                // Using the sum keeps the reads from being optimised away. Each amount is at least
                // 100, so the sum is zero only when no row came back, and the count is then 1.
                rowsRead = rows + (sum == 0 ? 1 : 0);
            }));
            sendOut.push_back(Timed([&] {
                auto members = Checked(store.MembersOf(kClub), "MembersOf");
                auto bank = ledger.Balance(Place::ClubBank(kClub));
                // Stops the run if the club does not have its 100 members, since the movements
                // below are made from this list and the baseline always writes 100 rows.
                if (!bank || members.size() != kMembers) {
                    std::cerr << "the club is not as seeded" << std::endl;
                    std::exit(1);
                }
                std::vector<Movement> movements;
                for (const auto& member : members) {
                    movements.push_back({Place::ClubBank(kClub),
                                         Place::ClubMember(kClub, member.accountId),
                                         100,
                                         "sent out",
                                         {}});
                }
                // All 100 movements go in one call, the counterpart of the single transaction
                // around the bare updates.
                if (auto error = ledger.Apply(movements)) {
                    std::cerr << "SendOut: " << error->message << std::endl;
                    std::exit(1);
                }
            }));
            // Writes to the other club's members, so the balances that the ledger keeps for the
            // measured club are left alone. A missing row is inserted with 100 and an existing one
            // gets 100 more, so repeated runs work on the same 100 rows.
            updates.push_back(Timed([&] {
                auto transaction = Checked(server::storage::Transaction::Begin(*db), "begin");
                for (int m = 1; m <= kMembers; ++m) {
                    Run(*db,
                        "INSERT INTO chip_places (kind, owner, member, balance) VALUES "
                        "('member', ?1, ?2, 100) ON CONFLICT (kind, owner, member) DO UPDATE SET "
                        "balance = balance + 100",
                        {kOtherClub, m});
                }
                Check(transaction.Commit(), "commit");
            }));
        }
        // Compares the last run's counts with the seed: 10,000 hands and 100,000 rows. On a
        // mismatch the times are still printed, but the exit status is 1.
        if (hands != kHands || rowsRead != kHands * kRowsPerHand) {
            std::cerr << "read " << hands << " hands and " << rowsRead << " rows, seeded " << kHands
                      << " and " << kHands * kRowsPerHand << std::endl;
            status = 1;
        }
        const double c = Median(command), s = Median(select), o = Median(sendOut),
                     u = Median(updates);
        std::printf("ClubData over a year (%d hands, %d rows): PlayOf %.1f ms, bare indexed "
                    "SELECT %.1f ms, ratio %.2f\n",
                    kHands, kHands * kRowsPerHand, c, s, c / s);
        std::printf("SendOut to %d members: store and ledger %.2f ms, %d bare UPDATEs in one "
                    "transaction %.2f ms, ratio %.2f\n",
                    kMembers, o, kMembers, u, o / u);
        std::printf("(median of %d interleaved runs, file under %s)\n", kRuns, folder.c_str());
    }
    // Comes after the inner block, whose end has destroyed the store, the ledger and this
    // function's database handle.
    std::filesystem::remove_all(folder);
    return status;
}
