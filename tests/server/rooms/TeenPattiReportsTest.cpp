// What a table room tells on request: the live results against the ledger, the spectators and
// the table's time left, and the rules it plays by.
#include "rooms/TableFixture.h"
#include "server/rooms/teenpatti/TableBots.h"

namespace {

using namespace testing_support;
using server::rooms::teenpatti::TableBots;

constexpr std::int64_t kTable = 9;
constexpr const char* kRoom = "Results Table";

class TeenPattiReports : public TableFixture {
protected:
    // The table is not opened here, because each test first adjusts its own setup and passes it to
    // SeatMeera.
    void SetUp() override {
        TableFixture::SetUp();
        meera = SignedIn("Meera");
        club = MakeClub("Meera", {"Meera"}, 1000);
    }

    // Meera, seated with 500 chips and two bots, at a table of `setup`.
    void SeatMeera(server::rooms::teenpatti::TableSetup setup) {
        setup.botSeats = 2;
        OpenTable(kRoom, setup);
        Enter(*meera, kRoom);
        const auto answer = Sit(*meera, 0, 500);
        ASSERT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
    }

    // Meera calls at each of her turns until a hand is decided.
    void PlayAHand() {
        std::size_t turnsRead = 0;
        bool ended = false;
        for (int step = 0; step < 400 && !ended; ++step) {
            Pass(0.5);
            ended = meera->Next("SeedRevealed", std::chrono::milliseconds(20)).has_value();
            const auto turns = meera->All("ts");
            for (; turnsRead < turns.size(); ++turnsRead) {
                // Only the newest turn can still be open; older ones in the list have been played.
                // Since turnsRead moves past each entry, a turn is answered at most once.
                if (turnsRead + 1 == turns.size() &&
                    turns[turnsRead].GetUtfString("u") == "Meera") {
                    // Betting the turn's own "ba" is the least stake it accepts, which keeps her
                    // in the hand.
                    meera->Send("bp", Bet(turns[turnsRead].GetInt("ba")));
                }
            }
        }
        ASSERT_TRUE(ended) << "no hand ended";
    }

    // The answer comes back under the name of the command. A missing one is recorded as a failure
    // and an empty object returned, so the caller's checks go on without a crash.
    realtime::DataObject Ask(TablePlayer& player, const char* command) {
        player.Send(command);
        auto answer = player.Next(command);
        EXPECT_TRUE(answer) << "no " << command << " for " << player.name;
        return answer.value_or(realtime::DataObject{});
    }

    std::unique_ptr<TablePlayer> meera;
    std::int64_t club = 0;
};

TEST_F(TeenPattiReports, LiveResultsAreEachPlayersChipsInTheLedgerLessHisBuyIns) {
    SeatMeera(Setup(club, kTable));
    realtime::DataObject topUp;
    // Brings her buy-ins to 500 + 100 = 600, so the results must add up several buy-ins and not
    // show just the first.
    topUp.PutInt("buyIn", 100);
    meera->Send("TopUp", topUp);
    ASSERT_TRUE(meera->Next("TopUp")->GetBool("status"));
    auto watcher = Guest("Wanderer");
    watcher->room = watcher->probe.Join(kRoom, realtime::JoinAs::Spectator);
    ASSERT_TRUE(watcher->room);
    PlayAHand();
    // The stakes read below must already hold the outcome of the hand, or they would not match the
    // reported results.
    live.Settle();

    const auto results = Ask(*watcher, "RealTimeResult");
    const auto& users = results.GetUtfStringArray("username");
    const auto& won = results.GetDoubleArray("winAmount");
    const auto& buyIns = results.GetDoubleArray("buyIn");
    // Seated players come in seat order, and the lists of results and buy-ins run parallel to this
    // one.
    ASSERT_EQ(users, (std::vector<std::string>{"Meera", "Bot Meera", "Bot Arjun"}));
    ASSERT_EQ(won.size(), users.size());
    ASSERT_EQ(buyIns.size(), users.size());
    // Her buy-ins are what left her club chips; her result what her stake holds beyond them.
    EXPECT_EQ(buyIns[0], 600);
    EXPECT_EQ(buyIns[0], double(1000 - ClubChips(club, "Meera")));
    // A stake of 570 after the hand, for example, would be a result of -30.
    EXPECT_EQ(won[0], double(Stake(kTable, "Meera") - 600));
    for (int bot = 0; bot < 2; ++bot) {
        const auto stake = Balance(Place::TableStake(kTable, TableBots::AccountOf(bot)));
        EXPECT_EQ(buyIns[size_t(bot) + 1], 100);
        // The bot's balance is in hundredths, so it is brought to whole chips before its buy-in of
        // 100 is taken off.
        EXPECT_EQ(won[size_t(bot) + 1], double(stake / server::kHundredthsPerChip - 100));
    }
    // The hand's fee went to the club: the results add up to minus what it took.
    const double sum = won[0] + won[1] + won[2];
    EXPECT_LE(sum, 0);
    EXPECT_EQ(results.GetUtfStringArray("spectators"), std::vector<std::string>{"Wanderer"});
    // One avatar for the one spectator, not one for each line of results.
    EXPECT_EQ(results.GetIntArray("avatar").size(), 1u);
    // This table has no closing time: the minutes read 0 and the seconds are left out altogether.
    EXPECT_EQ(results.GetInt("remainingTime"), 0);
    EXPECT_FALSE(results.ContainsKey("remainingSeconds"));

    // A player who stood up keeps his line, after the seated ones, with what he took away.
    // Her requests are handled in order: the stand-up comes first.
    meera->Send("StandUp");
    const auto after = Ask(*meera, "RealTimeResult");
    live.Settle();
    ASSERT_FALSE(after.GetUtfStringArray("username").empty());
    EXPECT_EQ(after.GetUtfStringArray("username").back(), "Meera");
    // Standing up moved her stake back to the club, so her result is now her club chips less the
    // 1000 she began with.
    EXPECT_EQ(after.GetDoubleArray("winAmount").back(), double(ClubChips(club, "Meera") - 1000));
    // Having left her seat but not the room, she now counts among the spectators.
    EXPECT_EQ(after.GetUtfStringArray("spectators"),
              (std::vector<std::string>{"Meera", "Wanderer"}));
    ExpectAudited();
}

TEST_F(TeenPattiReports, LiveResultsCountTheTablesTimeLeft) {
    auto setup = Setup(club, kTable);
    setup.closesAfterSeconds = 150;
    SeatMeera(setup);
    Pass(31);
    const auto results = Ask(*meera, "RealTimeResult");
    // 150 - 31 leaves 119 seconds. The minutes are not cut down to 1 but given as 2.
    EXPECT_EQ(results.GetInt("remainingTime"), 2);
    EXPECT_EQ(results.GetInt("remainingSeconds"), 119);
}

TEST_F(TeenPattiReports, TheRulesAreTheTablesSettings) {
    // The values set here are carried through to the answer; the others checked below, such as the
    // boot and the buy-in limits, come from the fixture's Setup.
    auto setup = Setup(club, kTable);
    setup.type = "Variation";
    setup.settings.maxPot = 400;
    setup.settings.turnSeconds = 20;
    setup.settings.timeBankSeconds = 45;
    setup.settings.runOrder = server::games::RunOrder::AceTwoThreeFirst;
    setup.settings.dealerChoosesVariation = true;
    SeatMeera(setup);
    auto watcher = Guest("Wanderer");
    watcher->room = watcher->probe.Join(kRoom, realtime::JoinAs::Spectator);
    ASSERT_TRUE(watcher->room);
    // Asked by a spectator, so the rules can be read without a seat.
    const auto rules = Ask(*watcher, "TableRules");
    EXPECT_EQ(rules.GetInt("bootAmount"), 10);
    EXPECT_EQ(rules.GetInt("blindLimit"), 40);
    EXPECT_EQ(rules.GetInt("seenLimit"), 80);
    EXPECT_EQ(rules.GetInt("maxChaal"), 40);
    EXPECT_EQ(rules.GetInt("maxPot"), 400);
    EXPECT_EQ(rules.GetInt("noOfBlind"), 4);
    EXPECT_EQ(rules.GetInt("minBuyIn"), 100);
    EXPECT_EQ(rules.GetInt("maxBuyIn"), 1000);
    EXPECT_FALSE(rules.GetBool("a23Second")) << "A-2-3 ranks first at this table";
    EXPECT_EQ(rules.GetUtfString("sideShow"), "SeenNeighbourTieLoses");
    EXPECT_EQ(rules.GetInt("sideShowTime"), 10);
    // No variation is fixed in advance at a table where the dealer chooses, so the two fields are
    // reported separately.
    EXPECT_EQ(rules.GetUtfString("variation"), "None");
    EXPECT_TRUE(rules.GetBool("dealerChooses"));
    EXPECT_EQ(rules.GetInt("turnTime"), 20);
    EXPECT_EQ(rules.GetInt("timeBank"), 45);
    EXPECT_EQ(rules.GetInt("fee"), 10);
    EXPECT_EQ(rules.GetUtfString("type"), "Variation");
}

} // namespace
