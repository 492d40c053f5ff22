/*
 * Plays hands on a TeenPattiTable under a virtual clock and checks what the table answers, logs
 * and holds in its ledger. A test seats its players, calls Deal to reach the betting, then sends
 * commands through Do, which also collects the events and checks that no chips are lost. Last and
 * Turn read the newest logged event, so they show the state after the latest command. In the first
 * hand "a" deals and "b" acts first, and each player's boot of 10 is already in the pot; the
 * amounts expected below build on that.
 */
#include "teenpatti/TeenPattiTable.h"

#include "TableHarness.h"

#include <gtest/gtest.h>

using namespace server::games;
using namespace server::games::teenpatti;

namespace {

class Table : public TableHarness<TeenPattiTable, Command, Event> {
public:
    explicit Table(TeenPattiSettings settings, std::uint64_t seed = 1)
        : TableHarness(settings, seed) {}

    // Users take seats 0, 1, 2 and so on in the order given, which fixes the dealer and the turn
    // order. The commands go straight to the table, so the events are collected once, at the end.
    void Seat(std::vector<std::string> users, Chips buyIn = 1000) {
        for (size_t i = 0; i < users.size(); ++i)
            EXPECT_TRUE(table.Apply(SitDown{users[i], int(i), buyIn}));
        Pump();
    }
    // Runs the clock until the first turn of a hand.
    void Deal() { RunUntil(TeenPattiTable::Phase::Betting); }
    // Needs a turn already in the log, so call it only after Deal: the optional is dereferenced
    // unchecked.
    TurnStatus Turn() const { return *Last<TurnStatus>(); }
};

TeenPattiSettings Settings() {
    TeenPattiSettings s;
    s.seats = 4;
    s.bootAmount = 10;
    // With 0 nobody is made to see his cards: in LowBalanceCanOnlyPack b is still blind on his
    // second turn. NoOfBlindMakesAPlayerSee sets 1 for the contrast.
    s.noOfBlind = 0;
    return s;
}

// The three flags are pack, show and side show, in that order; a plain bet sets none of them.
PlaceBet Bet(const std::string& user, Chips stake) {
    return {user, stake, false, false, false};
}

} // namespace

TEST(TeenPattiTable, DealsOnlyEachPlayersOwnCards) {
    Table t(Settings());
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_EQ(t.Last<Dealer>()->user, "a");
    // Boots are collected from the player after the dealer round to the dealer himself, so a comes
    // last.
    EXPECT_EQ(t.Last<BootCollected>()->users, (std::vector<std::string>{"b", "c", "a"}));
    int dealt = 0;
    for (const Event& e : t.log) {
        auto* pc = std::get_if<PlayerCards>(&e.body);
        if (!pc)
            continue;
        for (size_t i = 0; i < pc->users.size(); ++i) {
            // A hand may be spelled out only in the event addressed to its owner. In other
            // players' events, and in those sent to any wider audience, its text must be empty.
            if (e.to.kind == Audience::Kind::Player && pc->users[i] == e.to.player) {
                EXPECT_EQ(pc->hands[i], FormatHand(t.table.HandOf(pc->users[i])));
                ++dealt;
            } else {
                EXPECT_EQ(pc->hands[i], "");
            }
        }
    }
    // Three, not just more than zero: each player was sent his own hand exactly once.
    EXPECT_EQ(dealt, 3);
    EXPECT_EQ(t.table.ledger().pot(), 30);
}

TEST(TeenPattiTable, AHandWaitsForTheTablesLeastPlayers) {
    TeenPattiSettings settings = Settings();
    settings.minPlayers = 3;
    Table t(settings);
    t.Seat({"a", "b"});
    // Ten seconds are ample for a hand to start, since Deal gets there within 30 steps of one
    // second; with two of three players the table must stay put.
    t.Advance(10);
    EXPECT_EQ(t.table.phase(), TeenPattiTable::Phase::Waiting);
    EXPECT_TRUE(t.table.Apply(SitDown{"c", 2, 1000}));
    t.Deal();
    EXPECT_EQ(t.Last<BootCollected>()->users.size(), 3u);
}

TEST(TeenPattiTable, BettingRangesFollowBlindAndSeen) {
    Table t(Settings());
    t.Seat({"a", "b", "c", "d"});
    t.Deal();
    // The last four fields describe the turn after the command, so a refused command repeats the
    // values of the row before it.
    struct Step {
        Command command;
        bool accepted;
        const char* onTurn;
        Chips min, max;
        bool blind;
    };
    // A blind player bets from the current blind stake to twice that, a seen player from twice to
    // four times. b's blind 20 gives c 20 to 40, and 40 to 80 once he sees; c's seen 60 counts as
    // a blind 30, so d gets 30 to 60.
    const std::vector<Step> steps = {
        {Bet("c", 10), false, "b", 10, 20, true}, // out of turn
        {Bet("b", 21), false, "b", 10, 20, true},  {Bet("b", 20), true, "c", 20, 40, true},
        {SeeCards{"c"}, true, "c", 40, 80, false}, {Bet("c", 39), false, "c", 40, 80, false},
        {Bet("c", 81), false, "c", 40, 80, false}, {Bet("c", 60), true, "d", 30, 60, true},
        {Bet("d", 30), true, "a", 30, 60, true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(bool(t.Do(steps[i].command)), steps[i].accepted);
        TurnStatus ts = t.Turn();
        EXPECT_EQ(ts.user, steps[i].onTurn);
        EXPECT_EQ(ts.stake, steps[i].min);
        EXPECT_EQ(ts.maxStake, steps[i].max);
        EXPECT_EQ(ts.blind, steps[i].blind);
        // Four players are still in, and a show is for the last two.
        EXPECT_FALSE(ts.canShow);
    }
}

// An odd seen bet cannot lower what the next seen player must put in; a blind player pays half,
// rounded up.
TEST(TeenPattiTable, OddSeenBetHoldsTheNextSeenStake) {
    Table t(Settings());
    t.Seat({"a", "b", "c", "d"});
    t.Deal();
    EXPECT_TRUE(t.Do(SeeCards{"b"}));
    // c may look at his cards before his turn comes; the turn stays with b.
    EXPECT_TRUE(t.Do(SeeCards{"c"}));
    EXPECT_TRUE(t.Do(Bet("b", 21)));
    EXPECT_EQ(t.Turn().stake, 21);
    // Half of 21 rounded up makes a blind stake of 11, and a seen player may go to four times
    // that, 44.
    EXPECT_EQ(t.Turn().maxStake, 44);
    EXPECT_FALSE(t.Do(Bet("c", 20)));
    EXPECT_TRUE(t.Do(Bet("c", 21)));
    EXPECT_EQ(t.Turn().user, "d");
    EXPECT_EQ(t.Turn().stake, 11);
    EXPECT_TRUE(t.Do(Bet("d", 11)));
    EXPECT_TRUE(t.Do(SeeCards{"a"}));
    // d's blind 11 is now the last bet, so the seen stake is twice 11 and the earlier 21 no longer
    // counts.
    EXPECT_EQ(t.Turn().stake, 22);
}

TEST(TeenPattiTable, MaxChaalCapsTheStake) {
    TeenPattiSettings s = Settings();
    s.maxChaal = 30;
    Table t(s);
    t.Seat({"a", "b", "c", "d"});
    t.Deal();
    EXPECT_TRUE(t.Do(Bet("b", 20)));
    // Twice b's 20 would be 40; the cap cuts it to 30.
    EXPECT_EQ(t.Turn().maxStake, 30);
    EXPECT_TRUE(t.Do(Bet("c", 30)));
    EXPECT_EQ(t.Turn().stake, 30);
    EXPECT_EQ(t.Turn().maxStake, 30);
    EXPECT_TRUE(t.Do(SeeCards{"d"}));
    // The cap is on the blind stake, so a seen player's is double: 60 is both his least and his
    // most.
    EXPECT_EQ(t.Turn().stake, 60);
    EXPECT_EQ(t.Turn().maxStake, 60);
}

TEST(TeenPattiTable, LowBalanceCanOnlyPack) {
    Table t(Settings());
    // After the boot each has 90 chips, which lets d and a still pay 80 while b, having bet 20,
    // keeps 70.
    t.Seat({"a", "b", "c", "d"}, 100);
    t.Deal();
    EXPECT_TRUE(t.Do(Bet("b", 20)));
    EXPECT_TRUE(t.Do(Bet("c", 40)));
    EXPECT_TRUE(t.Do(Bet("d", 80)));
    EXPECT_TRUE(t.Do(Bet("a", 80)));
    TurnStatus ts = t.Turn();
    EXPECT_EQ(ts.user, "b"); // 70 chips left against a stake of 80
    EXPECT_TRUE(ts.lowBalance);
    EXPECT_FALSE(ts.canShow);
    // Betting everything he has left is no way round the stake; only the pack below is accepted.
    EXPECT_FALSE(t.Do(Bet("b", 70)));
    EXPECT_TRUE(t.Do(PlaceBet{"b", 0, true, false, false}));
    EXPECT_EQ(t.Last<PlayerFolded>()->user, "b");
    EXPECT_EQ(t.Turn().user, "c");
}

TEST(TeenPattiTable, NoOfBlindMakesAPlayerSee) {
    TeenPattiSettings s = Settings();
    s.noOfBlind = 1;
    Table t(s);
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_TRUE(t.Do(Bet("b", 10)));
    EXPECT_TRUE(t.Do(Bet("c", 10)));
    EXPECT_TRUE(t.Do(Bet("a", 10)));
    // No SeeCards was sent: after one blind bet the table itself shows b his cards as his second
    // turn starts, and his stake doubles from 10 to 20.
    EXPECT_EQ(t.Last<CardSeen>()->user, "b");
    EXPECT_FALSE(t.Turn().blind);
    EXPECT_EQ(t.Turn().stake, 20);
}

TEST(TeenPattiTable, MaxPotShowsAllRemainingHands) {
    TeenPattiSettings s = Settings();
    s.maxPot = 60;
    Table t(s);
    t.Seat({"a", "b", "c"});
    t.Deal();
    // Three boots make 30, so this bet brings the pot to 50. The 10 left under the limit is less
    // than the 20 c would otherwise have to bet, and his range shrinks to it.
    EXPECT_TRUE(t.Do(Bet("b", 20)));
    EXPECT_FALSE(t.Last<HandsShown>());
    // 10 chips are left under the limit: no bet may pass it, the one that fills it shows.
    EXPECT_EQ(t.Turn().stake, 10);
    EXPECT_EQ(t.Turn().maxStake, 10);
    EXPECT_FALSE(t.Do(Bet("c", 20)));
    EXPECT_TRUE(t.Do(Bet("c", 10)));
    ASSERT_TRUE(t.Last<HandsShown>());
    EXPECT_EQ(t.Last<HandsShown>()->users.size(), 3u);
    EXPECT_EQ(t.table.phase(), TeenPattiTable::Phase::Result);
    // The hands were compared and the pot paid out within the same command.
    EXPECT_EQ(t.table.ledger().pot(), 0);
}

TEST(TeenPattiSettings, RefusesAPotLimitTheBootsReach) {
    struct Case {
        Chips maxPot;
        bool sound;
    };
    // Four seats with a boot of 10: a full table puts 40 in the pot before anyone bets.
    for (const Case& c : std::vector<Case>{{0, true}, {30, false}, {40, false}, {41, true}}) {
        SCOPED_TRACE(c.maxPot);
        TeenPattiSettings s = Settings();
        s.maxPot = c.maxPot;
        // A limit of 0 means none. At 40 the boots alone would fill the pot, while 41 leaves room
        // for a chip.
        EXPECT_EQ(s.Problem().empty(), c.sound) << s.Problem();
    }
    TeenPattiSettings s = Settings();
    s.maxPot = 40;
    EXPECT_EQ(s.Problem(), "the pot limit must be above the boots of a full table (40)");
}

TEST(TeenPattiTable, ShowPaysTheBetterHand) {
    Table t(Settings());
    t.Seat({"a", "b"});
    t.Deal();
    EXPECT_TRUE(t.Turn().canShow);
    const Hand a = t.table.HandOf("a");
    const Hand b = t.table.HandOf("b");
    EXPECT_TRUE(t.Do(PlaceBet{"b", 10, false, true, false}));
    ASSERT_TRUE(t.Last<HandsShown>());
    // Positive when a's hand is better, negative when b's is, 0 on a tie, which pays both players.
    const int c = HandRanker().Compare(a, b);
    auto winners = t.All<Winner>();
    ASSERT_EQ(winners.size(), c == 0 ? 2u : 1u);
    if (c != 0) {
        EXPECT_EQ(winners[0].user, c > 0 ? "a" : "b");
        // Two boots of 10 and the 10 b paid for the show.
        EXPECT_EQ(winners[0].amount, 30);
    }
    // Holds for a tie too: whoever wins, the two buy-ins of 1000 are back in the players' stacks.
    EXPECT_EQ(t.table.ChipsOf("a") + t.table.ChipsOf("b"), 2000);
}

// Seeds are searched until the two hands tie, so the split is exercised deterministically.
TEST(TeenPattiTable, TiedShowSplitsThePotOddChipAfterTheDealer) {
    // Each seed deals a fresh table. The bound turns a search without a tie into a failure instead
    // of an endless loop.
    for (std::uint64_t seed = 1; seed < 20000; ++seed) {
        Table t(Settings(), seed);
        t.Seat({"a", "b"});
        t.Deal();
        if (HandRanker().Compare(t.table.HandOf("a"), t.table.HandOf("b")) != 0)
            continue;
        // Paying 11 makes the pot 31, an odd sum. b sits right after the dealer, so he is listed
        // first and takes 16 against 15.
        EXPECT_TRUE(t.Do(PlaceBet{"b", 11, false, true, false}));
        auto winners = t.All<Winner>();
        ASSERT_EQ(winners.size(), 2u);
        EXPECT_EQ(winners[0].user, "b");
        EXPECT_EQ(winners[0].amount, 16);
        EXPECT_EQ(winners[1].amount, 15);
        return;
    }
    FAIL() << "no tie found";
}

TEST(TeenPattiTable, SideShowNeedsBothSeenAndThreePlayers) {
    Table t(Settings());
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_TRUE(t.Do(Bet("b", 10)));
    EXPECT_TRUE(t.Do(SeeCards{"c"}));
    EXPECT_FALSE(t.Turn().canSideShow); // b is still blind
    // 20 is c's lowest seen bet after b's blind 10, so the amount is in order and the refusals
    // come from the flags.
    EXPECT_FALSE(t.Do(PlaceBet{"c", 20, false, false, true}));
    EXPECT_FALSE(t.Do(PlaceBet{"c", 20, false, true, false})); // three left: no show
}

class SideShowTest : public ::testing::TestWithParam<int> {};

// 0: accepted, 1: refused, 2: no answer in time.
TEST_P(SideShowTest, DecidesOrLapses) {
    const int answer = GetParam();
    // A fixed seed gives the three answers the same cards to decide on.
    Table t(Settings(), 5);
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_TRUE(t.Do(SeeCards{"b"}));
    EXPECT_TRUE(t.Do(Bet("b", 20)));
    EXPECT_TRUE(t.Do(SeeCards{"c"}));
    EXPECT_TRUE(t.Turn().canSideShow);
    EXPECT_TRUE(t.Do(PlaceBet{"c", 20, false, false, true}));
    ASSERT_TRUE(t.Last<SideShowAsked>());
    EXPECT_EQ(t.Last<SideShowAsked>()->from, "c");
    EXPECT_EQ(t.Last<SideShowAsked>()->to, "b");
    // Only the player who was asked may answer, and a was not.
    EXPECT_FALSE(t.Do(AnswerSideShow{"a", true}));
    // Taken before the answer, while both hands are still in play. A tie gives 0 and so counts for
    // b, the one asked.
    const int cmp = HandRanker().Compare(t.table.HandOf("c"), t.table.HandOf("b"));
    if (answer == 0) {
        EXPECT_TRUE(t.Do(AnswerSideShow{"b", true}));
        auto ssw = t.Last<SideShowWinner>();
        ASSERT_TRUE(ssw);
        EXPECT_EQ(ssw->winner, cmp > 0 ? "c" : "b");
        EXPECT_EQ(t.Last<PlayerFolded>()->user, ssw->loser);
    } else if (answer == 1) {
        EXPECT_TRUE(t.Do(AnswerSideShow{"b", false}));
        EXPECT_EQ(t.Last<SideShowRejected>()->user, "b");
    } else {
        // The answer is due within 10 seconds: nothing may lapse at 9.9, and the last tenth must
        // count as b's refusal.
        t.Advance(9.9);
        EXPECT_FALSE(t.Last<SideShowRejected>());
        t.Advance(0.1);
        EXPECT_EQ(t.Last<SideShowRejected>()->user, "b");
    }
    // Whichever of the two folded, or neither, the turn passes on from c to a.
    EXPECT_EQ(t.Turn().user, "a");
}

INSTANTIATE_TEST_SUITE_P(Answers, SideShowTest, ::testing::Values(0, 1, 2));

// A side show asked with the bet that fills the pot to its limit is a show of every hand.
TEST(TeenPattiTable, PotLimitForcesTheShowOverASideShow) {
    TeenPattiSettings s = Settings();
    s.maxPot = 70;
    Table t(s);
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_TRUE(t.Do(SeeCards{"b"}));
    EXPECT_TRUE(t.Do(Bet("b", 20)));
    EXPECT_TRUE(t.Do(SeeCards{"c"}));
    // The pot holds 50 of 70, so c's range of 20 to 40 is cut to 20. Even his lowest bet fills the
    // pot, which is why no side show is offered although b and c have both seen.
    EXPECT_EQ(t.Turn().maxStake, 20);
    EXPECT_FALSE(t.Turn().canSideShow);
    EXPECT_TRUE(t.Do(PlaceBet{"c", 20, false, false, true}));
    EXPECT_FALSE(t.Last<SideShowAsked>());
    ASSERT_TRUE(t.Last<HandsShown>());
    EXPECT_EQ(t.Last<HandsShown>()->users.size(), 3u);
    EXPECT_EQ(t.table.phase(), TeenPattiTable::Phase::Result);
    EXPECT_EQ(t.table.ledger().pot(), 0);
}

TEST(TeenPattiTable, TiedSideShowGoesAgainstTheAsker) {
    for (std::uint64_t seed = 1; seed < 40000; ++seed) {
        Table t(Settings(), seed);
        t.Seat({"a", "b", "c"});
        t.Deal();
        if (HandRanker().Compare(t.table.HandOf("c"), t.table.HandOf("b")) != 0)
            continue;
        EXPECT_TRUE(t.Do(SeeCards{"b"}));
        EXPECT_TRUE(t.Do(Bet("b", 20)));
        EXPECT_TRUE(t.Do(SeeCards{"c"}));
        EXPECT_TRUE(t.Do(PlaceBet{"c", 20, false, false, true}));
        EXPECT_TRUE(t.Do(AnswerSideShow{"b", true}));
        EXPECT_EQ(t.Last<SideShowWinner>()->winner, "b");
        EXPECT_EQ(t.Last<SideShowWinner>()->loser, "c");
        return;
    }
    FAIL() << "no tie found";
}

TEST(TeenPattiTable, SideShowWonByTheLastPlayerInEndsTheHand) {
    Table t(Settings());
    t.Seat({"a", "b", "c", "d"});
    t.Deal();
    EXPECT_TRUE(t.Do(SeeCards{"b"}));
    EXPECT_TRUE(t.Do(Bet("b", 20)));
    EXPECT_TRUE(t.Do(SeeCards{"c"}));
    EXPECT_TRUE(t.Do(PlaceBet{"c", 20, false, false, true}));
    // a and d leave while the question is open. Two players remain, so the hand goes on until the
    // answer folds one of them.
    EXPECT_TRUE(t.Do(StandUp{"a"}));
    EXPECT_TRUE(t.Do(StandUp{"d"}));
    EXPECT_TRUE(t.Do(AnswerSideShow{"b", true}));
    ASSERT_TRUE(t.Last<Winner>());
    EXPECT_EQ(t.Last<Winner>()->user, t.Last<SideShowWinner>()->winner);
    EXPECT_EQ(t.table.phase(), TeenPattiTable::Phase::Result);
    EXPECT_EQ(t.table.ledger().pot(), 0);
}

TEST(TeenPattiTable, TurnTimerPacksAtZero) {
    Table t(Settings());
    t.Seat({"a", "b"});
    t.Deal();
    EXPECT_EQ(t.Turn().counter, 15);
    t.Advance(14.5);
    // The counter rounds up: half a second left still shows 1, and 0 appears only when the time is
    // gone.
    EXPECT_EQ(t.Turn().counter, 1);
    EXPECT_FALSE(t.Last<PlayerFolded>());
    t.Advance(0.5);
    EXPECT_EQ(t.Turn().counter, 0);
    ASSERT_TRUE(t.Last<PlayerFolded>());
    EXPECT_EQ(t.Last<PlayerFolded>()->user, "b");
    EXPECT_TRUE(t.Last<BetPlaced>()->pack);
    EXPECT_EQ(t.Last<Winner>()->user, "a");
    EXPECT_EQ(t.Last<Winner>()->amount, 20);
    // The table restarts and deals again on its own.
    t.Advance(4);
    // Only the restart is checked here; Deal then runs the clock on to the next hand, where the
    // deal has moved from a to b.
    EXPECT_TRUE(t.Last<Restart>());
    t.Deal();
    EXPECT_EQ(t.Last<Dealer>()->user, "b");
}

TEST(TeenPattiTable, RevealedSeedRecomputesTheDeal) {
    Table t(Settings(), 99);
    t.Seat({"a", "b", "c"});
    t.Deal();
    // Listed in dealing order, from the player after the dealer, to match the deck positions
    // below.
    const std::vector<Hand> hands = {t.table.HandOf("b"), t.table.HandOf("c"), t.table.HandOf("a")};
    EXPECT_TRUE(t.Do(PlaceBet{"b", 0, true, false, false}));
    // The second pack leaves a alone, which ends the hand and makes the table reveal its seed.
    EXPECT_TRUE(t.Do(PlaceBet{"c", 0, true, false, false}));
    auto revealed = t.Last<SeedRevealed>();
    ASSERT_TRUE(revealed);
    EXPECT_EQ(revealed->commitment, t.Last<HandStarted>()->commitment);
    // Shuffles an ordered deck again with the revealed seed and fails if the seed does not match
    // the commitment given at the start of the hand.
    auto deck = VerifyDeal(OrderedDeck(1), revealed->seed, t.Last<HandStarted>()->commitment);
    ASSERT_TRUE(deck) << deck.error();
    for (size_t p = 0; p < 3; ++p)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(hands[p][k], (*deck)[k * 3 + p]);
}

TEST(TeenPattiTable, DealerChoosesAnImplementedVariation) {
    TeenPattiSettings s = Settings();
    s.dealerChoosesVariation = true;
    Table t(s);
    t.Seat({"a", "b"});
    t.Advance(3);
    ASSERT_EQ(t.table.phase(), TeenPattiTable::Phase::ChoosingVariation);
    EXPECT_EQ(t.Last<VariationStatus>()->username, "a");
    // The name is valid; b is refused because a is the dealer.
    EXPECT_FALSE(t.Do(SelectVariation{"b", "AK47"}));
    auto refused = t.Do(SelectVariation{"a", "RevolvingJoker"});
    EXPECT_FALSE(refused);
    // The text shows that this refusal is about the variation, not about who chose it.
    EXPECT_NE(refused.error().find("not available"), std::string::npos);
    EXPECT_TRUE(t.Do(SelectVariation{"a", "AK47"}));
    EXPECT_EQ(t.Last<SelectedVariation>()->type, "AK47");
    EXPECT_EQ(t.table.variation(), VariationType::AK47);
    EXPECT_EQ(t.table.phase(), TeenPattiTable::Phase::Betting);
}

TEST(TeenPattiTable, StandingUpFoldsAndReleasesTheChips) {
    Table t(Settings());
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_TRUE(t.Do(StandUp{"b"}));
    EXPECT_EQ(t.Last<PlayerFolded>()->user, "b");
    // 1000 less the boot of 10, which stays in the pot.
    EXPECT_EQ(t.Last<ChipsReleased>()->amount, 990);
    EXPECT_EQ(t.Turn().user, "c");
    EXPECT_EQ(t.table.Info().users[1], "");
    EXPECT_FALSE(t.Do(StandUp{"b"}));
    EXPECT_TRUE(t.table.ledger().conserved());
}

TEST(TeenPattiTable, RemovesPlayersWhoCannotPayTheBoot) {
    TeenPattiSettings s = Settings();
    // Lowered because the default refuses even 50. Buying in for exactly one boot leaves both
    // players with nothing once it is paid.
    s.minBuyIn = 10;
    Table t(s);
    t.Seat({"a", "b"}, 10);
    t.Deal();
    EXPECT_TRUE(t.Do(PlaceBet{"b", 0, true, false, false}));
    t.Advance(4);
    EXPECT_EQ(t.Last<RemoveUser>()->users, (std::vector<std::string>{"b"}));
    // a won both boots. Alone at the table he starts no new hand, so no further boot is taken.
    EXPECT_EQ(t.table.ChipsOf("a"), 20);
}

TEST(TeenPattiTable, RefusesBadSeating) {
    Table t(Settings());
    t.Seat({"a"});
    // In turn: a user already seated, a taken seat, a seat past the last one (0 to 3), too small a
    // buy-in, and a name the table does not accept. Each breaks one rule with the rest in order,
    // so no refusal hides another.
    EXPECT_FALSE(t.Do(SitDown{"a", 1, 1000}));
    EXPECT_FALSE(t.Do(SitDown{"b", 0, 1000}));
    EXPECT_FALSE(t.Do(SitDown{"b", 4, 1000}));
    EXPECT_FALSE(t.Do(SitDown{"b", 1, 50}));
    EXPECT_FALSE(t.Do(SitDown{"#pot", 1, 1000}));
    // Top-ups are bounded by the resulting stack: 1000 + 9001 is one over 10000, and 9000 reaches
    // it exactly.
    EXPECT_FALSE(t.Do(TopUp{"a", 9001}));
    EXPECT_TRUE(t.Do(TopUp{"a", 9000}));
    EXPECT_EQ(t.table.ChipsOf("a"), 10000);
}
