// A seated player whose connection drops keeps his seat for the table's grace period, on the
// table's own clock: back in time he has his seat, his cards and what happened; back too late
// his chips are in his club chips and the seat is free.
#include "rooms/TableFixture.h"

namespace {

using namespace testing_support;

constexpr std::int64_t kTable = 9;
constexpr const char* kRoom = "Away Table";

class AwaySeats : public TableFixture {
protected:
    // Meera and Ravi seated with 500 chips each at a table whose turns last 10 seconds; Ravi
    // keeps the token of a sign-in of his own.
    void SetUp() override {
        TableFixture::SetUp();
        meera = SignedIn("Meera");
        ravi = SignedIn("Ravi");
        token = Token("Ravi");
        club = MakeClub("Meera", {"Meera", "Ravi"}, 1000);
        auto setup = Setup(club, kTable);
        setup.settings.turnSeconds = 10;
        OpenTable(kRoom, setup);
        Enter(*meera, kRoom);
        Enter(*ravi, kRoom);
        ASSERT_TRUE(Sit(*meera, 0, 500).GetBool("status"));
        ASSERT_TRUE(Sit(*ravi, 1, 500).GetBool("status"));
        for (int second = 0; second < 10 && !ravi->Next("pc", std::chrono::milliseconds(0));
             ++second) {
            Pass(1);
        }
        ASSERT_TRUE(meera->Next("pc")) << "no hand was dealt";
    }

    std::string Token(const std::string& name) {
        auto device = Guest(name + "-phone");
        device->probe.client.SendExtensionRequest("l", LoginParams(name, "secret-" + name));
        const auto answer = device->Next("l");
        EXPECT_TRUE(answer && answer->GetBool("s"));
        return answer ? answer->GetUtfString("tk") : "";
    }

    // Ravi's connection drops; Meera hears he is away.
    void DropRavi() {
        ravi->probe.client.Disconnect();
        const auto away = meera->Next("PlayerAway");
        ASSERT_TRUE(away);
        EXPECT_EQ(away->GetUtfString("user"), "Ravi");
        EXPECT_TRUE(away->GetBool("away"));
        EXPECT_EQ(away->GetInt("seconds"), 60);
    }

    // A new connection logged in as `name` with `password` (a session token proves it), in
    // the table's room.
    std::unique_ptr<TablePlayer> Back(const std::string& name, const std::string& password) {
        auto player = std::make_unique<TablePlayer>(name);
        EXPECT_TRUE(player->probe.Connect(live.port()));
        player->probe.client.Login(name, password, kZone);
        EXPECT_TRUE(player->probe.Next(realtime::ClientEventType::Login));
        Enter(*player, kRoom);
        return player;
    }

    // Meera acts on each of her turns with the least stake while `seconds` pass.
    void PlayOn(int seconds) {
        for (int second = 0; second < seconds; ++second) {
            Pass(1);
            const auto turns = meera->All("ts");
            if (turns.size() > turnsRead_ && turns.back().GetUtfString("u") == "Meera") {
                meera->Send("bp", Bet(turns.back().GetInt("ba")));
            }
            turnsRead_ = turns.size();
        }
    }

    std::unique_ptr<TablePlayer> meera;
    std::unique_ptr<TablePlayer> ravi;
    std::string token;
    std::int64_t club = 0;

private:
    std::size_t turnsRead_ = 0;
};

TEST_F(AwaySeats, BackInTimeHeSitsAgainWithHisCardsAndHearsWhatHappened) {
    DropRavi();
    // His turns run out on their own: he packs, Meera takes the pot, the next hand deals him in.
    PlayOn(30);

    // A guest typing his name is no proof: the seat stays kept.
    auto impostor = Back("Ravi", "");
    ASSERT_EQ(impostor->All("i").back().GetUtfStringArray("u").at(1), "Ravi") << "his seat is kept";
    EXPECT_FALSE(impostor->Next("AwayReport", std::chrono::milliseconds(300)));
    impostor->probe.client.Disconnect();

    auto back = Back("Ravi", token);
    const auto report = back->Next("AwayReport");
    ASSERT_TRUE(report);
    EXPECT_GE(report->GetInt("hands"), 1);
    EXPECT_LT(report->GetDouble("net"), 0) << "he packed and lost at least his boot";
    EXPECT_GE(report->GetInt("seconds"), 30);
    const auto shown = back->All("i").back();
    EXPECT_EQ(shown.GetUtfStringArray("u").at(1), "Ravi");
    EXPECT_EQ(report->GetDouble("chips"), shown.GetDoubleArray("a").at(1));
    if (report->GetBool("inHand")) {
        const auto cards = back->Next("pc");
        ASSERT_TRUE(cards);
        const auto& users = cards->GetUtfStringArray("u");
        const auto& hands = cards->GetUtfStringArray("pc");
        for (size_t i = 0; i < users.size(); ++i) {
            EXPECT_EQ(hands.at(i).empty(), users[i] != "Ravi") << users[i];
        }
    }
    auto notice = meera->Next("PlayerAway");
    while (notice && notice->GetBool("away")) {
        notice = meera->Next("PlayerAway");
    }
    ASSERT_TRUE(notice) << "Meera sees he is back";
    EXPECT_EQ(notice->GetUtfString("user"), "Ravi");
    ExpectAudited();
}

TEST_F(AwaySeats, BackTooLateHisChipsAreInHisClubChipsAndTheSeatIsFree) {
    DropRavi();
    PlayOn(61);
    live.Settle();
    EXPECT_EQ(Stake(kTable, "Ravi"), 0);
    EXPECT_GT(ClubChips(club, "Ravi"), 500);
    EXPECT_LT(ClubChips(club, "Ravi"), 1000);

    auto back = Back("Ravi", token);
    EXPECT_FALSE(back->Next("AwayReport", std::chrono::milliseconds(300)));
    EXPECT_EQ(back->All("i").back().GetUtfStringArray("u").at(1), "") << "his seat is given up";
    ExpectAudited();
}

// A phone that reconnects before the server has noticed its old connection go: the new login of
// the proved name takes over, and the seat goes with it.
TEST_F(AwaySeats, ANewLoginOfTheNameTakesTheSeatOverFromTheOldConnection) {
    auto back = Back("Ravi", token);
    const auto report = back->Next("AwayReport");
    ASSERT_TRUE(report) << "the old connection's seat was kept for the new one";
    EXPECT_EQ(report->GetInt("hands"), 0);
    EXPECT_TRUE(report->GetBool("inHand"));
    EXPECT_EQ(back->All("i").back().GetUtfStringArray("u").at(1), "Ravi");
    ASSERT_TRUE(back->Next("pc")) << "his cards";
    ExpectAudited();
}

TEST_F(AwaySeats, APlayerWhoLeavesTheRoomByChoiceStandsUpAtOnce) {
    ravi->probe.client.LeaveRoom(*ravi->room);
    EXPECT_FALSE(meera->Next("PlayerAway", std::chrono::milliseconds(300)));
    live.Settle();
    auto watcher = Guest("Wanderer");
    Enter(*watcher, kRoom, realtime::JoinAs::Spectator);
    EXPECT_EQ(watcher->All("i").back().GetUtfStringArray("u").at(1), "");
}

} // namespace
