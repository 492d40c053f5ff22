/*
 * Drives chip requests from both ends: players ask over the wire, and the admin command decides
 * the requests through RunAdmin, called in this process on the running server's data folder.
 * Results are then read from the command's status and texts, from the ledger and tables on the
 * fixture's own connection, and from the manager's lobby record. The base fixture prepares one
 * club with a manager and a member, and the derived one restarts the server in demo mode on top of
 * it. Amounts travel as chips in doubles while the ledger counts hundredths, so a request for 500
 * becomes 50000 held.
 */
#include "app/server/AdminCommand.h"
#include "clubs/ClubCommandsFixture.h"
#include "server/storage/Transaction.h"

#include <future>
#include <sstream>

namespace {

using namespace testing_support;
using server::admin::RunAdmin;

// One run of `marigolds-server admin ...` on the live server's folder.
struct AdminRun {
    // Replaced by what RunAdmin returns. The tests take 0 as success and compare failures with the
    // named codes of server::admin.
    int status = -1;
    std::string out;
    std::string err;
};

// Meera manages the club and Ravi is a member. Nothing is minted here, so the bank starts at 0 and
// a test that needs chips mints them itself.
class ChipRequests : public ClubCommandsFixture {
protected:
    void SetUp() override {
        // Comes first because it opens the database and makes the ledger that the tests read.
        ClubCommandsFixture::SetUp();
        manager = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        club = Create(*manager, "Diwali Club");
        // The wire names the club by text and the ledger's places by number, so both forms are
        // kept. Create gives an empty string when the answer has no id, and std::stoll throws on
        // that, which ends the setup here.
        id = std::stoll(club);
        Join(*manager, *ravi, "Ravi", club);
    }

    // Puts the live folder's --data-dir in front, so callers write just the command and its
    // arguments. The streams, the argument list and the result are all local to the call, which
    // the racing test needs when it runs this on two threads at once.
    AdminRun Admin(std::vector<std::string> args) {
        std::vector<std::string> full = {"--data-dir", live.dataDir().string()};
        full.insert(full.end(), args.begin(), args.end());
        std::ostringstream out, err;
        AdminRun run;
        run.status = RunAdmin(full, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // Returns the answer unchecked, because a request can be accepted without being approved and
    // the tests tell the two apart by "status" and "approved".
    DataObject AskForChips(Probe& probe, double amount) {
        DataObject params;
        params.PutUtfString("clubId", club);
        params.PutDouble("amount", amount);
        return Ask(probe, "ClubAmountRequest", params);
    }

    // The id of the request the last ask made.
    std::int64_t LastRequest() {
        // The highest id belongs to the last ask only while nobody else has asked since, so read
        // it before the next request. An aggregate gives one row even for an empty table; callers
        // therefore assert that the ask succeeded first.
        auto statement = database->Prepare("SELECT max(id) FROM club_chip_requests");
        EXPECT_TRUE(statement);
        EXPECT_EQ(statement->Next(), server::storage::Statement::Step::Row);
        return statement->Int(0);
    }

    // The rows of `list`, each cut at its tabs, the header left out.
    static std::vector<std::vector<std::string>> Rows(const std::string& list) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(list);
        std::string line;
        std::getline(lines, line);
        // rfind with position 0 can match at the start alone, so this is a prefix test; columns
        // after the third may follow freely.
        EXPECT_EQ(line.rfind("id\tstatus\tclub\t", 0), 0u) << line;
        while (std::getline(lines, line)) {
            std::vector<std::string> cells;
            std::istringstream cut(line);
            std::string cell;
            // An empty cell between two tabs is kept, but nothing is added after a final tab:
            // "a\t\t" gives two cells, not three. Rows can differ in length for that reason, and
            // the tests read cells 7 to 9 of decided requests alone.
            while (std::getline(cut, cell, '\t')) {
                cells.push_back(cell);
            }
            rows.push_back(cells);
        }
        return rows;
    }

    // The bank as the manager's lobby reads it.
    double BankShown() {
        // Goes through the server, unlike Held, which reads the ledger on the fixture's
        // connection. Comparing both shows that the running server sees what the admin command
        // wrote.
        for (const auto& record : Records(Ask(*manager, "ClubDetails", {}), "clubDetails")) {
            if (record["ClubId"] == club) {
                return record["clubAmount"];
            }
        }
        ADD_FAILURE() << "no club " << club;
        // Reached after the failure is recorded; a balance that no test expects.
        return -1;
    }

    std::unique_ptr<Probe> manager, ravi;
    std::string club;
    std::int64_t id = 0;
};

// One request is approved and one refused, then each is decided again both ways. The bank is read
// after every stage to show that the first approval alone minted.
TEST_F(ChipRequests, TheAdministratorListsApprovesAndRefusesEachRequestOnce) {
    const auto asked = AskForChips(*manager, 500);
    ASSERT_TRUE(asked.GetBool("status")) << asked.GetUtfString("message");
    EXPECT_FALSE(asked.GetBool("approved"));
    EXPECT_EQ(asked.GetUtfString("message"), "Request sent to the administrator");
    // Taken before Ravi asks, since the highest id would be his afterwards.
    const auto first = LastRequest();
    ASSERT_TRUE(AskForChips(*ravi, 250.5).GetBool("status"));
    const auto second = LastRequest();

    auto listed = Admin({"list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    auto rows = Rows(listed.out);
    ASSERT_EQ(rows.size(), 2u);
    // Cells by index: 0 id, 1 status, 2 club id, 3 club name, 4 who asked, 5 amount with two
    // decimals, 6 and 7 UTC times, 8 who decided, 9 the reason. Waiting requests come in the order
    // they were made, so Meera's is row 0.
    EXPECT_EQ(rows[0][0], std::to_string(first));
    EXPECT_EQ(rows[0][1], "waiting");
    EXPECT_EQ(rows[0][2], club);
    EXPECT_EQ(rows[0][3], "Diwali Club");
    EXPECT_EQ(rows[0][4], "Meera");
    EXPECT_EQ(rows[0][5], "500.00");
    EXPECT_TRUE(IsIsoUtc(rows[0][6])) << rows[0][6];
    EXPECT_EQ(rows[1][4], "Ravi");
    EXPECT_EQ(rows[1][5], "250.50");

    const auto approved = Admin({"approve", std::to_string(first)});
    ASSERT_EQ(approved.status, 0) << approved.err;
    EXPECT_EQ(approved.out, "Approved chip request " + std::to_string(first) +
                                ": 500.00 chips minted into the bank of Diwali Club (club " + club +
                                ").\n");
    // 500.00 chips are 50000 hundredths, and the bank was empty before.
    EXPECT_EQ(Held(Place::ClubBank(id)), 50000);
    EXPECT_EQ(BankShown(), 500.0) << "the running server reads the minted bank at once";

    const auto refused = Admin({"refuse", std::to_string(second), "--reason", "Ask for less"});
    ASSERT_EQ(refused.status, 0) << refused.err;
    // A refusal mints nothing; had the 250.50 been added, this would read 75050.
    EXPECT_EQ(Held(Place::ClubBank(id)), 50000);

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Both commands are tried on both outcomes. The message names the decision already taken, not
    // the one now attempted: refusing the approved request still says "was approved already".
    const std::vector<Case> decidedOnce = {
        {{"approve", std::to_string(first)}, "was approved already"},
        {{"refuse", std::to_string(first)}, "was approved already"},
        {{"approve", std::to_string(second)}, "was refused already"},
        {{"refuse", std::to_string(second)}, "was refused already"},
        {{"approve", "999"}, "No chip request has the id 999."},
    };
    for (const auto& wrong : decidedOnce) {
        const auto run = Admin(wrong.args);
        EXPECT_EQ(run.status, server::admin::kNotDecided) << wrong.args[0];
        EXPECT_NE(run.err.find(wrong.err), std::string::npos) << run.err;
        // The text above is matched as a part, so counting line ends is what holds the whole
        // message to one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A second mint of the first request would make this 100000.
    EXPECT_EQ(Held(Place::ClubBank(id)), 50000);

    rows = Rows(Admin({"list"}).out);
    ASSERT_EQ(rows.size(), 2u);
    // Decided requests are ordered the other way round from waiting ones: the refusal came after
    // the approval, so the second request now stands in row 0.
    EXPECT_EQ(rows[0][0], std::to_string(second)) << "the latest decision first";
    EXPECT_EQ(rows[0][1], "refused");
    EXPECT_EQ(rows[0][8], "administrator");
    EXPECT_EQ(rows[0][9], "Ask for less");
    EXPECT_EQ(rows[1][1], "approved");
    EXPECT_TRUE(IsIsoUtc(rows[1][7])) << rows[1][7];

    // The mint shows in the ledger under the request's number.
    auto mint = database->Prepare("SELECT from_kind IS NULL, to_kind, to_owner, amount, reason "
                                  "FROM chip_ledger WHERE reason LIKE 'chip request %'");
    ASSERT_TRUE(mint);
    ASSERT_EQ(mint->Next(), server::storage::Statement::Step::Row);
    // A mint comes from no place, which the ledger stores as a null from_kind; the query turns
    // that into 1.
    EXPECT_EQ(mint->Int(0), 1);
    EXPECT_EQ(mint->Text(1), "club");
    EXPECT_EQ(mint->Int(2), id);
    EXPECT_EQ(mint->Int(3), 50000);
    EXPECT_EQ(mint->Text(4),
              "chip request " + std::to_string(first) + " approved by the administrator");
    // No second row may match, so neither the refusal nor the repeated decisions left a mint
    // behind.
    EXPECT_EQ(mint->Next(), server::storage::Statement::Step::Done);
    ExpectAuditHolds();
}

// Two approvals of one request run at the same time as transfers out of the same bank. One
// approval must win, the other must find the request decided, and no transfer may be lost.
TEST_F(ChipRequests, TwoAdministratorsRacingBesideTheRunningServerMintOnce) {
    // Gives the bank enough for the five sends even if they all come before the approval.
    ASSERT_TRUE(ledger->Mint(Place::ClubBank(id), 100000, "test bank") == std::nullopt);
    ASSERT_TRUE(AskForChips(*manager, 700).GetBool("status"));
    const std::string request = std::to_string(LastRequest());
    // The async policy starts a thread at once. With the default policy the call could be put off
    // until get(), and the approvals would then run one after the other, after the loop.
    auto one = std::async(std::launch::async, [&] { return Admin({"approve", request}); });
    auto other = std::async(std::launch::async, [&] { return Admin({"approve", request}); });
    // Meanwhile the server moves the club's chips on its own connection.
    for (int i = 0; i < 5; ++i) {
        // Each send moves 1 chip, or 100 hundredths, so five of them take 500.
        const auto sent = Ask(*manager, "SendOut", Transfer(club, 1, {"Ravi"}));
        EXPECT_TRUE(sent.GetBool("status")) << sent.GetUtfString("message");
    }
    const auto a = one.get();
    const auto b = other.get();
    EXPECT_EQ((a.status == 0) + (b.status == 0), 1) << a.err << b.err;
    // The loser must report a request already decided; a database failure from waiting on the lock
    // would not do.
    EXPECT_EQ((a.status == server::admin::kNotDecided) + (b.status == server::admin::kNotDecided),
              1);
    // 100000 seeded, 70000 approved and 500 sent out leave 169500; minting twice would leave
    // 239500.
    EXPECT_EQ(Held(Place::ClubBank(id)), 100000 + 70000 - 500);
    ExpectAuditHolds();
}

TEST_F(ChipRequests, AFolderThatIsLockedMissingOrNoServersSaysSoInOneSentence) {
    ASSERT_TRUE(AskForChips(*manager, 10).GetBool("status"));
    // Read before the lock is taken, so that the block below holds nothing but the admin command's
    // attempt.
    const std::string request = std::to_string(LastRequest());
    {
        // Another process holding the write lock past the busy timeout.
        auto held = server::storage::Transaction::Begin(*database);
        // The transaction lives until the end of this block. It must still be open while Admin
        // runs and gone before the last line of the test, which approves the same request.
        ASSERT_TRUE(held) << held.error();
        const auto run = Admin({"approve", request});
        EXPECT_EQ(run.status, server::admin::kDatabaseFailed);
        EXPECT_EQ(run.err, "marigolds-server admin: the data folder's database stayed locked by "
                           "another process; try again\n");
    }
    // The attempt that met the lock left no mint.
    EXPECT_EQ(Held(Place::ClubBank(id)), 0);

    const auto empty = live.dataDir() / "empty";
    // A folder that exists but has no database, to tell this case from a folder that is missing.
    std::filesystem::create_directory(empty);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--data-dir", (live.dataDir() / "gone").string(), "list"},
         "marigolds-server admin: there is no data folder " + (live.dataDir() / "gone").string() +
             "\n"},
        {{"--data-dir", empty.string(), "list"},
         "marigolds-server admin: " + empty.string() +
             " holds no accounts.sqlite3: it is no server's data folder\n"},
    };
    for (const auto& wrong : cases) {
        std::ostringstream out, err;
        // Called directly because Admin would put the live folder's --data-dir in front of the one
        // under test.
        EXPECT_EQ(RunAdmin(wrong.args, out, err), server::admin::kBadUse);
        EXPECT_EQ(err.str(), wrong.err);
        // Opening an SQLite file can create it, so a mistyped folder could gain an empty database.
        // The check runs after both cases.
        EXPECT_FALSE(std::filesystem::exists(empty / "accounts.sqlite3"));
    }
    // No command, a missing id, an id that is no number and an unknown command. Their wording is
    // left open; some message must be given.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"approve"}, {"approve", "three"}, {"mint", "5"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunAdmin(args, out, err), server::admin::kBadUse);
        EXPECT_FALSE(err.str().empty());
    }
    EXPECT_EQ(Admin({"approve", request}).status, 0) << "the lock gone, the request is decided";
}

// The club and accounts are made on the ordinary server first, then the server starts again in
// demo mode, where a manager's small requests need no administrator.
class DemoChipRequests : public ChipRequests {
protected:
    void SetUp() override {
        ChipRequests::SetUp();
        StopServer();
        ASSERT_EQ(live.Start([this](server::ReferenceServerOptions& options) {
            options.game.zones = TestConfig(log).zones;
            // Makes the limit on unauthenticated connections equal to the limit on all connections
            // from an address, so it is never the tighter of the two.
            options.game.maxUnauthenticatedPerAddress = options.game.maxConnectionsPerAddress;
            // In chips, and inclusive: 500 is approved at once and 500.01 waits.
            options.game.demo.approveChipRequestsUpTo = 500;
            options.signIn->accounts = settings;
            options.demo = true;
        }),
                  "");
        // The port is read again after the restart, before the new probes connect.
        port = live.port();
        // SignedIn would sign the name up a second time. The account exists already, so a zone
        // login and a sign-in with the password that Proved gave it are enough. The probe of the
        // stopped server is replaced.
        manager = SignedIntoZone("Meera");
        ASSERT_TRUE(
            AccountsFixture::Ask(*manager, "l", LoginParams("Meera", "secret-Meera")).GetBool("s"));
        ravi = SignedIntoZone("Ravi");
        ASSERT_TRUE(
            AccountsFixture::Ask(*ravi, "l", LoginParams("Ravi", "secret-Ravi")).GetBool("s"));
    }
};

TEST_F(DemoChipRequests, AManagersRequestUpToTheSettingIsApprovedAtOnceAndLargerOnesWait) {
    const auto small = AskForChips(*manager, 500);
    ASSERT_TRUE(small.GetBool("status")) << small.GetUtfString("message");
    EXPECT_TRUE(small.GetBool("approved"));
    EXPECT_EQ(small.GetUtfString("message"), "Chips added to the club's bank");
    EXPECT_EQ(Held(Place::ClubBank(id)), 50000);
    // Both sides get the push: the member who took no part and the manager who asked.
    EXPECT_TRUE(Updated(*ravi)) << "the club's members hear of the bank";
    EXPECT_TRUE(Updated(*manager));

    // One hundredth above the setting.
    const auto large = AskForChips(*manager, 500.01);
    ASSERT_TRUE(large.GetBool("status"));
    EXPECT_FALSE(large.GetBool("approved"));
    // A member's request for the bank he is paid from always waits.
    const auto members = AskForChips(*ravi, 1);
    // 1 chip is far below the setting, so it is the asker's role that keeps this request waiting,
    // not the amount.
    ASSERT_TRUE(members.GetBool("status"));
    EXPECT_FALSE(members.GetBool("approved"));
    EXPECT_EQ(Held(Place::ClubBank(id)), 50000);

    const auto rows = Rows(Admin({"list"}).out);
    ASSERT_EQ(rows.size(), 3u);
    // Waiting requests come before decided ones, which puts the first request made in the last
    // row.
    EXPECT_EQ(rows[0][1], "waiting");
    EXPECT_EQ(rows[0][5], "500.01");
    EXPECT_EQ(rows[1][1], "waiting");
    EXPECT_EQ(rows[1][4], "Ravi");
    EXPECT_EQ(rows[2][1], "approved");
    // The decider's cell tells an automatic approval from one by the administrator.
    EXPECT_EQ(rows[2][8], "demo");
    ExpectAuditHolds();
}

} // namespace
