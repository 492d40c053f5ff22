// marigolds-server killed (SIGKILL) at several points of a Teen Patti hand and started again on
// its data folder: no chip is lost, the ledger's audit holds, and the players who come back with
// their session tokens find their table and hear what became of the interrupted hand.
#include "ServerProgram.h"
#include "rooms/TableFixture.h"
#include "server/economy/Ledger.h"

#include <algorithm>
#include <csignal>

using namespace testing_support;
using server::economy::Place;

namespace {

constexpr const char* kZone = "cardroomZone";
constexpr const char* kTable = "Demo Classic";
constexpr int kBuyIn = 200;
// Real seconds: a hand at the demo table deals after 3 and its bots think for 1 a move.
constexpr std::chrono::seconds kHandBound{90};

enum class KillAt { Seated, Dealt, Bet, Settled };

struct KillCase {
    const char* name;
    KillAt at;
};

// A data folder of its own for each test, and the program on it.
class RestartedServer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        dataDir = std::filesystem::temp_directory_path() /
                  ("marigolds-kill-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::unique_ptr<ServerProgram> Start() {
        auto program = std::make_unique<ServerProgram>(std::vector<std::string>{
            "--port", "0", "--http-port", "0", "--demo", "--data-dir", dataDir.string()});
        const std::string line = program->ReadLine(kWait);
        EXPECT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
        port = line.rfind("listening on", 0) == 0 ? PortOf(line) : 0;
        return program;
    }

    // A player signed up, then in the zone under his name proved by the sign-up's token.
    std::unique_ptr<TablePlayer> SignUp(const std::string& name, std::string& token) {
        auto player = std::make_unique<TablePlayer>(name);
        EXPECT_TRUE(player->probe.Connect(port) && player->probe.Login(kZone, name));
        auto form = SignUpParams(name, "secret-" + name);
        form.PutUtfString("e", name + "@example.test");
        form.PutUtfString("m", "+91 98765 4321" + std::to_string(signUps_++));
        player->probe.client.SendExtensionRequest("su", form);
        const auto answer = player->Next("su");
        EXPECT_TRUE(answer && answer->GetBool("s")) << name;
        token = answer ? answer->GetUtfString("tk") : "";
        return Back(name, token);
    }

    // A new connection in `zone` under `name`, proved by `token`, in `room`.
    std::unique_ptr<TablePlayer> Back(const std::string& name, const std::string& token,
                                      const std::string& zone = kZone,
                                      const std::string& room = kTable,
                                      realtime::JoinAs as = realtime::JoinAs::Player) {
        auto player = std::make_unique<TablePlayer>(name);
        EXPECT_TRUE(player->probe.Connect(port));
        player->probe.client.Login(name, token, zone);
        EXPECT_TRUE(player->probe.Next(realtime::ClientEventType::Login)) << name;
        player->room = player->probe.Join(room, as);
        EXPECT_TRUE(player->room) << name;
        return player;
    }

    void Sit(TablePlayer& player, int seat) {
        realtime::DataObject params;
        params.PutInt("seat", seat);
        params.PutInt("buyIn", kBuyIn);
        player.Send("selectSeat", params);
        const auto answer = player.Next("selectSeat");
        ASSERT_TRUE(answer && answer->GetBool("status"))
            << player.name << ": " << (answer ? answer->GetUtfString("message") : "no answer");
    }

    // Plays the players' turns with the least stake until `done` says the point is reached.
    void PlayUntil(const std::vector<TablePlayer*>& players,
                   const std::function<bool(TablePlayer&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kHandBound;
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto* player : players) {
                if (done(*player)) {
                    return;
                }
                if (auto turn = player->Next("ts", std::chrono::milliseconds(50));
                    turn && turn->GetUtfString("u") == player->name && turn->GetInt("c") > 2) {
                    realtime::DataObject bet;
                    bet.PutInt("ba", turn->GetInt("ba"));
                    bet.PutBool("ip", false);
                    bet.PutBool("is", false);
                    bet.PutBool("ss", false);
                    player->Send("bp", bet);
                    player->Skip("ts");
                }
            }
        }
        FAIL() << "the hand did not reach the point in " << kHandBound.count() << " s";
    }

    struct Chips {
        server::Chips club = 0;
        server::Chips stake = 0;
    };
    // A player's club chips and stake on the file, in hundredths.
    Chips ChipsOf(const std::string& name) {
        auto db = server::storage::Database::Open(dataDir / "accounts.sqlite3");
        EXPECT_TRUE(db) << db.error();
        if (!db) {
            return {};
        }
        server::clubs::SqliteClubStore store(*db);
        const auto account = store.AccountOf(name);
        EXPECT_TRUE(account && *account) << name;
        Chips chips;
        auto read = (*db)->Prepare("SELECT kind, balance FROM chip_places WHERE member = ?");
        EXPECT_TRUE(read);
        read->Bind(1, account && *account ? **account : 0);
        while (read->Next() == server::storage::Statement::Step::Row) {
            (read->Text(0) == "member" ? chips.club : chips.stake) += read->Int(1);
        }
        return chips;
    }

    // The player's own balance on the file, in hundredths.
    server::Chips OwnOf(const std::string& name) {
        auto db = server::storage::Database::Open(dataDir / "accounts.sqlite3");
        EXPECT_TRUE(db) << db.error();
        auto read = (*db)->Prepare("SELECT amount FROM accounts WHERE username = ?");
        EXPECT_TRUE(read);
        read->Bind(1, name);
        return read->Next() == server::storage::Statement::Step::Row ? read->Int(0) : -1;
    }
    server::Chips RummyStakeOf(const std::string& name) {
        auto db = server::storage::Database::Open(dataDir / "accounts.sqlite3");
        auto read = (*db)->Prepare("SELECT COALESCE(SUM(p.balance), 0) FROM chip_places p JOIN "
                                   "accounts a ON a.id = p.member WHERE p.kind = 'stake' AND "
                                   "p.owner < 0 AND a.username = ?");
        read->Bind(1, name);
        return read->Next() == server::storage::Statement::Step::Row ? read->Int(0) : -1;
    }

    bool HandSettledOnFile() {
        auto db = server::storage::Database::Open(dataDir / "accounts.sqlite3");
        auto read = (*db)->Prepare("SELECT COUNT(*) FROM chip_ledger WHERE reason = 'hand 1'");
        return read && read->Next() == server::storage::Statement::Step::Row && read->Int(0) > 0;
    }

    void ExpectAudited() {
        auto db = server::storage::Database::Open(dataDir / "accounts.sqlite3");
        ASSERT_TRUE(db) << db.error();
        auto audit = server::economy::Ledger(*db).Audit();
        ASSERT_TRUE(audit) << audit.error();
        EXPECT_TRUE(audit->ok()) << audit->Summary();
    }

    std::filesystem::path dataDir;
    std::uint16_t port = 0;

private:
    int signUps_ = 0;
};

class KilledServer : public RestartedServer, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledServer, LosesNoChipAndThePlayersHearWhatBecameOfTheHand) {
    std::string ashaToken;
    std::string raviToken;
    {
        auto program = Start();
        ASSERT_NE(port, 0);
        auto asha = SignUp("asha", ashaToken);
        auto ravi = SignUp("ravi", raviToken);
        // Bots take seats 1 to 3 when Asha sits.
        Sit(*asha, 0);
        Sit(*ravi, 4);
        const std::vector<TablePlayer*> players{asha.get(), ravi.get()};
        switch (GetParam().at) {
        case KillAt::Seated:
            break;
        case KillAt::Dealt:
            PlayUntil(players,
                      [](TablePlayer& p) { return p.name == "asha" && !p.All("pc").empty(); });
            break;
        case KillAt::Bet:
            PlayUntil(players, [](TablePlayer& p) {
                for (const auto& bet : p.All("bp")) {
                    if (bet.GetUtfString("u") == p.name) {
                        return true;
                    }
                }
                return false;
            });
            break;
        case KillAt::Settled:
            PlayUntil(players, [](TablePlayer& p) { return !p.All("SeedRevealed").empty(); });
            // Answered after the hand's result was committed.
            realtime::DataObject ask;
            ask.PutBool("isBuyIn", false);
            asha->Send("GetBalance", ask);
            ASSERT_TRUE(asha->Next("PlayerBalance"));
            break;
        }
        program->Signal(SIGKILL);
        program->WaitExit(kWait);
    }

    const Chips asha = ChipsOf("asha");
    const Chips ravi = ChipsOf("ravi");
    if (GetParam().at == KillAt::Settled) {
        EXPECT_TRUE(HandSettledOnFile()) << "a committed hand survives the kill";
    } else {
        // The hand in play never reached the file: the stakes are the buy-ins.
        EXPECT_EQ(asha.stake, kBuyIn * server::kHundredthsPerChip);
        EXPECT_EQ(ravi.stake, kBuyIn * server::kHundredthsPerChip);
    }
    ExpectAudited();

    auto program = Start();
    ASSERT_NE(port, 0);
    // At start, before anyone comes, every stake went back to its club chips.
    EXPECT_EQ(ChipsOf("asha").stake, 0);
    EXPECT_EQ(ChipsOf("asha").club, asha.club + asha.stake);
    EXPECT_EQ(ChipsOf("ravi").club, ravi.club + ravi.stake);
    ExpectAudited();

    for (const auto& [name, token, before] :
         {std::tuple{"asha", ashaToken, asha}, std::tuple{"ravi", raviToken, ravi}}) {
        SCOPED_TRACE(name);
        auto back = Back(name, token);
        const auto shown = back->Next("i");
        ASSERT_TRUE(shown) << "the table's state";
        if (before.stake == 0) {
            // The hand left him nothing on the table (he lost it all and stood up): nothing
            // went back, and nothing is said.
            EXPECT_FALSE(back->Next("HandInterrupted", std::chrono::milliseconds(300)));
            continue;
        }
        const auto notice = back->Next("HandInterrupted");
        ASSERT_TRUE(notice);
        EXPECT_DOUBLE_EQ(notice->GetDouble("chips"), double(before.stake) / 100);
        EXPECT_NE(notice->GetUtfString("message").find("called off"), std::string::npos);
    }
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitExit(kWait), 0);
    ExpectAudited();
}

// A Rummy game killed after the deal: the buy-in left on the room goes back to the balance.
TEST_F(RestartedServer, ARummyGameKilledAfterItsDealIsVoidToo) {
    std::string token;
    server::Chips before = 0;
    {
        auto program = Start();
        ASSERT_NE(port, 0);
        SignUp("meena", token);
        before = OwnOf("meena");
        auto meena = Back("meena", token, "RummyZone", "Dummy", realtime::JoinAs::Spectator);
        ASSERT_TRUE(meena->Next("playerCard", kHandBound)) << "no game was dealt";
        program->Signal(SIGKILL);
        program->WaitExit(kWait);
    }
    const server::Chips stake = RummyStakeOf("meena");
    EXPECT_GT(stake, 0);
    EXPECT_EQ(OwnOf("meena") + stake, before);
    ExpectAudited();

    auto program = Start();
    ASSERT_NE(port, 0);
    EXPECT_EQ(RummyStakeOf("meena"), 0);
    EXPECT_EQ(OwnOf("meena"), before);
    ExpectAudited();
    auto back = Back("meena", token, "RummyZone", "Dummy", realtime::JoinAs::Spectator);
    const auto notice = back->Next("HandInterrupted");
    ASSERT_TRUE(notice);
    EXPECT_DOUBLE_EQ(notice->GetDouble("chips"), double(stake) / 100);
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitExit(kWait), 0);
}

INSTANTIATE_TEST_SUITE_P(Points, KilledServer,
                         ::testing::Values(KillCase{"Seated", KillAt::Seated},
                                           KillCase{"Dealt", KillAt::Dealt},
                                           KillCase{"Bet", KillAt::Bet},
                                           KillCase{"Settled", KillAt::Settled}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
