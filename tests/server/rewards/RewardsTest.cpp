/*
 * Plays the daily reward commands against a running server and checks both the answers and the
 * chips booked. Requests travel through probes, while the fixture opens the server's database file
 * a second time to read balances and minted rows directly. The server takes its time from `wall`,
 * which moves only when a test calls Pass, so a day goes by at once and minute counts come out
 * exact. A player must be signed in on his connection before he can collect.
 */
#include "accounts/AccountsFixture.h"
#include "server/accounts/SignInServices.h"
#include "server/economy/Ledger.h"
#include "server/rewards/RewardCommands.h"
#include "server/storage/StoredTime.h"

#include <nlohmann/json.hpp>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
using realtime::ClientEventType;
using realtime::DataObject;
using server::rewards::RewardCommands;

// The rewards over the wire on the live server, its clock driven by the test.
class Rewards : public AccountsFixture {
protected:
    // The clock goes into the settings before the base set-up runs with them. The database is
    // opened after it, under the name the sign-in services use for their file.
    void SetUp() override {
        settings.wallClock = [this] { return wall.load(); };
        AccountsFixture::SetUp();
        auto db = server::storage::Database::Open(dir / server::SignInServices::kDatabaseName);
        ASSERT_TRUE(db) << db.error();
        database = db.value();
        ledger = std::make_unique<server::economy::Ledger>(database);
    }

    // Starts the server again on the same file with reward days of `amounts` whole chips.
    void RestartWithPlan(std::vector<server::Chips> amounts) {
        // Connections made before this call are lost with the old server, so a test restarts first
        // and signs its players in afterwards.
        StopServer();
        ASSERT_EQ(live.Start([&](server::ReferenceServerOptions& options) {
            options.game.zones = TestConfig(log).zones;
            // The same settings carry the test's clock over to the new server.
            options.signIn->accounts = settings;
            // The options come with a plan already filled in; without the clear, the new days
            // would be added after the old ones.
            options.rewardPlan.dayAmounts.clear();
            for (auto chips : amounts)
                options.rewardPlan.dayAmounts.push_back(chips * server::kHundredthsPerChip);
        }),
                  "");
        // The new server may listen on another port, and later probes connect to this one.
        port = live.port();
    }

    // Signs the player up and in, then logs out of the zone and in again under the name on the
    // same connection. The proof belongs to the connection: a new one that only gives the name is
    // refused the rewards.
    std::unique_ptr<Probe> SignedIn(const std::string& name) {
        auto probe = SignedIntoZone(name);
        EXPECT_TRUE(Ask(*probe, "su", SignUpParams(name, "secret-" + name)).GetBool("s"));
        EXPECT_TRUE(Ask(*probe, "l", LoginParams(name, "secret-" + name)).GetBool("s"));
        probe->client.Logout();
        EXPECT_TRUE(probe->Next(ClientEventType::Logout));
        EXPECT_TRUE(probe->Login("cardroomZone", name));
        return probe;
    }

    static DataObject Day(std::int32_t day) {
        DataObject params;
        params.PutInt("day", day);
        return params;
    }

    // The "data" value is JSON held as text. Text that does not parse gives a discarded value
    // instead of a parse exception.
    static nlohmann::json Data(const DataObject& answer) {
        return nlohmann::json::parse(answer.GetUtfString("data"), nullptr, false);
    }

    // The load and the store are two steps, which is enough because the test is the only writer.
    void Pass(std::chrono::minutes minutes) { wall = wall.load() + minutes; }

    // Chips (whole) of the player's own balance in the ledger.
    double Balance(const std::string& name) {
        // The ledger knows players by account id, so the name is looked up first.
        auto statement = database->Prepare("SELECT id FROM accounts WHERE username = ?1");
        EXPECT_TRUE(statement);
        statement->Bind(1, name);
        EXPECT_EQ(statement->Next(), server::storage::Statement::Step::Row);
        auto chips = ledger->Balance(server::economy::Place::Player(statement->Int(0)));
        EXPECT_TRUE(chips);
        // The ledger counts in hundredths; dividing as double keeps a part of a chip visible. A
        // failed read gives -1, which matches no balance expected here.
        return chips ? double(*chips) / server::kHundredthsPerChip : -1;
    }

    // Counts the reward rows of every player together. A row without a from_kind has no payer: its
    // chips were minted, not moved from another place.
    int RewardRows() {
        auto statement = database->Prepare(
            "SELECT COUNT(*) FROM chip_ledger WHERE reason = ?1 AND from_kind IS NULL");
        EXPECT_TRUE(statement) << statement.error();
        statement->Bind(1, std::string(RewardCommands::kMintReason));
        EXPECT_EQ(statement->Next(), server::storage::Statement::Step::Row);
        return int(statement->Int(0));
    }

    // Atomic because the server reads the clock through the settings while the test moves it.
    std::atomic<std::chrono::system_clock::time_point> wall{
        *server::ParseStoredTime("2026-12-24 09:00:00")};
    std::shared_ptr<server::storage::Database> database;
    std::unique_ptr<server::economy::Ledger> ledger;
};

// Follows one player through two rewards, with refusals between them, then compares the answers
// with the ledger and the sign-in.
TEST_F(Rewards, CollectedOnceADayOnTheServersClock) {
    auto meera = SignedIn("Meera");
    // Beside the clubs' commands on the same zone, not in their place.
    EXPECT_TRUE(Ask(*meera, "ClubDetails", {}).GetBool("status"));
    auto before = Ask(*meera, "GetRewards", {});
    ASSERT_TRUE(before.GetBool("status")) << before.GetUtfString("message");
    // A player who has not collected yet is shown a full day's minutes, so his first reward is due
    // at once.
    EXPECT_EQ(Data(before)["bonusDiff"], 1440);
    EXPECT_EQ(Data(before)["currentDay"], 0);
    EXPECT_EQ(before.GetDoubleArray("amounts"),
              (std::vector<double>{100, 200, 300, 400, 500, 750, 1000}));

    auto first = Ask(*meera, "CollectReward", Day(1));
    ASSERT_TRUE(first.GetBool("status")) << first.GetUtfString("message");
    EXPECT_EQ(first.GetInt("day"), 1);
    EXPECT_EQ(first.GetDouble("amount"), 100);
    EXPECT_EQ(Data(first)["currentDay"], 1);
    EXPECT_EQ(Data(first)["bonusDiff"], 0);
    // Inside the data, "amount" is the balance after the reward, 2500 + 100, while the answer's
    // own "amount" is the reward alone.
    EXPECT_EQ(Data(first)["amount"], 2600);
    EXPECT_EQ(Data(first)["bonusCollectTime"], "2026-12-24 09:00:00");

    // The same day, and one minute short of a day: refused; a full day later: day 2.
    for (auto wait : {0min, 1439min}) {
        Pass(wait);
        // The comparison counts as 0 or 1, so the rounds expect 0 and then 1439 minutes.
        EXPECT_EQ(Data(Ask(*meera, "GetRewards", {}))["bonusDiff"], 1439 * (wait > 0min));
        // Day 2 is the right next day, so time is the one thing left to refuse it for.
        auto again = Ask(*meera, "CollectReward", Day(2));
        EXPECT_FALSE(again.GetBool("status"));
        EXPECT_EQ(again.GetUtfString("message"), RewardCommands::kCollected);
    }
    // 0 + 1439 + 1 makes the full 1440. The refused attempts did not start the wait again.
    Pass(1min);
    EXPECT_EQ(Data(Ask(*meera, "GetRewards", {}))["bonusDiff"], 1440);
    auto second = Ask(*meera, "CollectReward", Day(2));
    ASSERT_TRUE(second.GetBool("status")) << second.GetUtfString("message");
    EXPECT_EQ(second.GetDouble("amount"), 200);
    EXPECT_EQ(Data(second)["currentDay"], 2);

    // Credited through the ledger, one minted row per reward, and the audit holds.
    EXPECT_EQ(Balance("Meera"), 2800);
    EXPECT_EQ(RewardRows(), 2);
    auto audit = ledger->Audit();
    ASSERT_TRUE(audit) << audit.error();
    EXPECT_TRUE(audit->ok()) << audit->Summary();
    // The sign-in reports the same day count and minutes.
    Pass(30min);
    // The clock stands 30 minutes after the second collect, and the new connection's sign-in has
    // to report the same.
    auto login = Ask(*SignedIntoZone("Meera"), "l", LoginParams("Meera", "secret-Meera"));
    EXPECT_EQ(UserDetail(login)["bonusDiff"], 30);
    EXPECT_EQ(UserDetail(login)["currentDay"], 2);
}

TEST_F(Rewards, ANameNoSignInProvedIsRefused) {
    // Leaves an account for Meera with no connection of hers open.
    SignedIn("Meera")->client.Disconnect();
    // Wanderer has no account at all; Meera has one, but this new connection has not proved it.
    // Both get the same refusal.
    for (const std::string name : {"Wanderer", "Meera"}) {
        SCOPED_TRACE(name);
        auto probe = SignedIntoZone(name);
        for (const char* command : {"GetRewards", "CollectReward"}) {
            // Day 1 would be due for Meera, so a refusal here comes from the missing sign-in and
            // not from the day.
            auto answer = Ask(*probe, command, Day(1));
            EXPECT_FALSE(answer.GetBool("status"));
            EXPECT_EQ(answer.GetUtfString("message"), RewardCommands::kNotSignedIn);
            EXPECT_FALSE(answer.ContainsKey("data"));
        }
    }
    EXPECT_EQ(RewardRows(), 0);
    EXPECT_EQ(Balance("Meera"), 2500);
}

TEST_F(Rewards, RefusesADayThatIsNotDue) {
    auto meera = SignedIn("Meera");
    DataObject text;
    // The right day but of the wrong type: the text "1" is not taken for the number 1.
    text.PutUtfString("day", "1");
    struct Case {
        DataObject params;
        std::string message;
    };
    const Case cases[] = {
        {Day(3), "Day 3 is not the reward due: day 1 is"},
        {text, "key \"day\": expected int but the value is utf_string"},
    };
    for (const Case& c : cases) {
        auto answer = Ask(*meera, "CollectReward", c.params);
        EXPECT_FALSE(answer.GetBool("status"));
        EXPECT_EQ(answer.GetUtfString("message"), c.message);
    }
    // Neither refusal may mint anything or use up the day, so day 1 can still be collected below.
    EXPECT_EQ(RewardRows(), 0);
    // Without a day the server collects the one due.
    EXPECT_EQ(Ask(*meera, "CollectReward", {}).GetInt("day"), 1);
}

// With a plan of two days, the third collect has to pay day 1 again.
TEST_F(Rewards, ARunStartsAgainAfterItsLastDay) {
    RestartWithPlan({50, 80});
    auto meera = SignedIn("Meera");
    std::vector<std::int32_t> days;
    std::vector<double> amounts;
    for (int i = 0; i < 3; ++i) {
        // No day is named, so the answers show which one the server itself found due.
        auto answer = Ask(*meera, "CollectReward", {});
        ASSERT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
        days.push_back(answer.GetInt("day"));
        amounts.push_back(answer.GetDouble("amount"));
        Pass(1440min);
        // Day 2 was the last, and a full day later the count is back at 0, ready for a new run.
        if (i == 1) {
            EXPECT_EQ(Data(Ask(*meera, "GetRewards", {}))["currentDay"], 0);
        }
    }
    EXPECT_EQ(days, (std::vector<std::int32_t>{1, 2, 1}));
    EXPECT_EQ(amounts, (std::vector<double>{50, 80, 50}));
    // 50 + 80 + 50 = 180 on top of the opening 2500.
    EXPECT_EQ(Balance("Meera"), 2500 + 180);
}

} // namespace
