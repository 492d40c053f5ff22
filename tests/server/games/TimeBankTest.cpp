// A seat's time bank: spent when the turn's own time runs out, before the automatic pack.
#include "TableHarness.h"
#include "teenpatti/TeenPattiTable.h"

#include <gtest/gtest.h>

using namespace server::games;
using namespace server::games::teenpatti;

namespace {

// Seats a and b and runs to the betting in its constructor, so a test starts at the first moment
// of b's turn, with his 15 seconds whole.
class BankTable : public TableHarness<TeenPattiTable, Command, Event> {
public:
    explicit BankTable(int bankSeconds) : TableHarness(Rules(bankSeconds), 1) {
        for (int seat = 0; seat < 2; ++seat)
            EXPECT_TRUE(table.Apply(SitDown{seat == 0 ? "a" : "b", seat, 1000}));
        Pump();
        RunUntil(TeenPattiTable::Phase::Betting);
    }
    TurnStatus Turn() const { return *Last<TurnStatus>(); }
    // Searches the whole log, which is not cleared between hands, so a fold from an earlier hand
    // counts too.
    bool Folded(const std::string& user) const {
        for (const auto& fold : All<PlayerFolded>())
            if (fold.user == user)
                return true;
        return false;
    }

private:
    // Static because it is called for the base class's argument, before the object exists.
    static TeenPattiSettings Rules(int bankSeconds) {
        TeenPattiSettings s;
        s.seats = 4;
        s.bootAmount = 10;
        s.noOfBlind = 0;
        s.timeBankSeconds = bankSeconds;
        return s;
    }
};

TEST(TimeBank, TakesOverWhenTheTurnRunsOutAndPacksOnlyOnceItIsEmpty) {
    BankTable t(30);
    ASSERT_EQ(t.Turn().user, "b");
    EXPECT_EQ(t.Turn().counter, 15);
    EXPECT_FALSE(t.Turn().timeBank);
    // When the 15 seconds end, the same turn goes on with the bank's 30 on the counter.
    t.Advance(15);
    EXPECT_EQ(t.Turn().counter, 30);
    EXPECT_TRUE(t.Turn().timeBank);
    EXPECT_TRUE(t.table.InTimeBank());
    EXPECT_FALSE(t.Folded("b"));
    t.Advance(29);
    EXPECT_EQ(t.Turn().counter, 1);
    EXPECT_EQ(t.table.TimeBankLeft("b"), 1);
    EXPECT_FALSE(t.Folded("b"));
    t.Advance(1);
    EXPECT_TRUE(t.Folded("b"));
    EXPECT_TRUE(t.Last<BetPlaced>()->pack);
    EXPECT_EQ(t.table.TimeBankLeft("b"), 0);
    EXPECT_EQ(t.Last<Winner>()->user, "a");
}

TEST(TimeBank, WhatAnActionLeavesStaysForHisLaterTurnsAndAnEmptyBankPacksAtZero) {
    BankTable t(30);
    // b's own 15 seconds and 10 from the bank, which leaves 20 of 30.
    t.Advance(15 + 10);
    ASSERT_TRUE(t.Do(PlaceBet{"b", t.Turn().stake, false, false, false}));
    EXPECT_EQ(t.table.TimeBankLeft("b"), 20);
    ASSERT_EQ(t.Turn().user, "a");
    EXPECT_FALSE(t.Turn().timeBank) << "a turn starts on its own time";
    EXPECT_EQ(t.Turn().counter, 15);
    ASSERT_TRUE(t.Do(PlaceBet{"a", t.Turn().stake, false, false, false}));
    // b's second turn: his own 15 seconds, then the 20 left.
    t.Advance(15 + 19);
    EXPECT_TRUE(t.Turn().timeBank);
    EXPECT_EQ(t.Turn().counter, 1);
    EXPECT_FALSE(t.Folded("b"));
    t.Advance(1);
    EXPECT_TRUE(t.Folded("b"));
}

TEST(TimeBank, ATableWithoutBanksPacksWhenTheTurnRunsOut) {
    BankTable t(0);
    t.Advance(15);
    // With no bank to switch to, the last status keeps the spent counter and the pack follows at
    // once.
    EXPECT_EQ(t.Turn().counter, 0);
    EXPECT_FALSE(t.Turn().timeBank);
    EXPECT_TRUE(t.Folded("b"));
}

TEST(TimeBank, ANewSeatBringsAFullBank) {
    BankTable t(30);
    // Five seconds of the bank are used, so 25 would remain if it outlived the seat.
    t.Advance(15 + 5);
    ASSERT_TRUE(t.Do(StandUp{"b"}));
    // Without a seat the answer is 0; sitting down again gives 30, not the old 25.
    EXPECT_EQ(t.table.TimeBankLeft("b"), 0);
    ASSERT_TRUE(t.Do(SitDown{"b", 1, 1000}));
    EXPECT_EQ(t.table.TimeBankLeft("b"), 30);
}

} // namespace
