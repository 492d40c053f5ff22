// A seated player's time bank at a table room, on the room's driven clock: spent after his
// turn's own time, before the automatic pack.
#include "rooms/TableFixture.h"

namespace {

using namespace testing_support;

constexpr std::int64_t kTable = 7;

class TeenPattiTimeBank : public TableFixture {
protected:
    // Meera and one bot at a table with a 30-second bank; her first turn is running.
    void SeatMeeraUntilHerTurn() {
        meera = SignedIn("Meera");
        const auto club = MakeClub("Meera", {"Meera"}, 1000);
        auto setup = Setup(club, kTable);
        setup.botSeats = 1;
        setup.settings.timeBankSeconds = 30;
        OpenTable("Bank Table", setup);
        Enter(*meera, "Bank Table");
        const auto answer = Sit(*meera, 0, 500);
        ASSERT_TRUE(answer.GetBool("status")) << answer.GetUtfString("message");
        for (int second = 0; second < 60 && LastTurn().GetOr("u", "") != "Meera"; ++second) {
            Pass(1);
        }
        ASSERT_EQ(LastTurn().GetUtfString("u"), "Meera");
        ASSERT_EQ(LastTurn().GetInt("c"), 15);
    }

    // The newest "ts" Meera received.
    realtime::DataObject LastTurn() {
        while (auto turn = meera->Next("ts", std::chrono::milliseconds(50))) {
            last_ = *turn;
        }
        return last_;
    }
    bool MeeraPacked() {
        while (auto fold = meera->Next("pf", std::chrono::milliseconds(50))) {
            if (fold->GetUtfString("u") == "Meera") {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<TablePlayer> meera;

private:
    realtime::DataObject last_;
};

TEST_F(TeenPattiTimeBank, TheBankRunsAfterTheTurnsOwnTimeAndThePackComesWhenItIsEmpty) {
    SeatMeeraUntilHerTurn();
    EXPECT_FALSE(LastTurn().ContainsKey("tb")) << "a turn's own time carries no bank mark";
    Pass(14);
    EXPECT_EQ(LastTurn().GetInt("c"), 1);
    Pass(1);
    // Her own time is up: the bank's 30 seconds count down in the same "ts".
    EXPECT_EQ(LastTurn().GetInt("c"), 30);
    EXPECT_TRUE(LastTurn().GetBool("tb"));
    EXPECT_FALSE(MeeraPacked());
    Pass(29);
    EXPECT_EQ(LastTurn().GetUtfString("u"), "Meera");
    EXPECT_EQ(LastTurn().GetInt("c"), 1);
    EXPECT_FALSE(MeeraPacked());
    Pass(1);
    EXPECT_TRUE(MeeraPacked());
    ExpectAudited();
}

TEST_F(TeenPattiTimeBank, AnActionInTheBankKeepsWhatIsLeftOfItForHerNextTurns) {
    SeatMeeraUntilHerTurn();
    Pass(15 + 12);
    ASSERT_TRUE(LastTurn().GetBool("tb"));
    meera->Send("bp", Bet(LastTurn().GetInt("ba")));
    ASSERT_TRUE(meera->Next("bp"));
    // The bot plays; her next turn starts on its own 15 seconds, then the 18 she kept.
    for (int second = 0; second < 10 && LastTurn().GetOr("u", "") != "Meera"; ++second) {
        Pass(1);
    }
    ASSERT_EQ(LastTurn().GetUtfString("u"), "Meera");
    EXPECT_EQ(LastTurn().GetInt("c"), 15);
    EXPECT_FALSE(LastTurn().ContainsKey("tb"));
    Pass(15);
    EXPECT_TRUE(LastTurn().GetBool("tb"));
    EXPECT_EQ(LastTurn().GetInt("c"), 18);
    ExpectAudited();
}

} // namespace
