/*
 * Drives a RummyTable through whole hands and checks its turns, its chips and who is told what.
 * Commands are accepted or refused at once, while their effects are read from the logged events
 * and from the table itself. Players must be seated and the cards dealt before a test can play.
 * The first player seated, a, deals, so b has the first turn. Seats start with 1000 chips and the
 * boot is 10, so a loss in chips is ten times the points.
 */
#include "rummy/RummyTable.h"

#include "TableHarness.h"
#include "bots/RummyBot.h"
#include "rummy/RummyRules.h"

#include <gtest/gtest.h>

using namespace server::games;
using namespace server::games::rummy;

namespace {

class Table : public TableHarness<RummyTable, Command, Event> {
public:
    // The harness takes the settings first and the seed second, the reverse of the order here.
    explicit Table(std::uint64_t seed = 1, RummySettings settings = {})
        : TableHarness(settings, seed) {}

    void Seat(std::vector<std::string> users) {
        for (const auto& u : users)
            EXPECT_TRUE(table.Apply(SitDown{u, 1000}));
        Pump();
    }
    void Deal() { RunUntil(RummyTable::Phase::Playing); }
    // The last card of the pile is the open one, so the pile must not be empty.
    std::string Top() const { return table.pile().back().Code(); }
    std::string AnyCard(const std::string& user) const { return table.HandOf(user).front().Code(); }
};

} // namespace

TEST(RummyTable, DealsThirteenCardsEachAndShowsJokerAndOpenCard) {
    Table t;
    t.Seat({"a", "b", "c"});
    t.Deal();
    EXPECT_EQ(t.Last<SelectDealer>()->username, "a");
    // The boot is collected from the player after the dealer round to the dealer, the same order
    // in which cards are dealt.
    EXPECT_EQ(t.Last<CollectBoot>()->username, (std::vector<std::string>{"b", "c", "a"}));
    for (const Event& e : t.log) {
        auto* pc = std::get_if<PlayerCard>(&e.body);
        if (!pc)
            continue;
        EXPECT_FALSE(pc->jokerCard.empty());
        EXPECT_EQ(pc->openCard, t.Top());
        for (size_t i = 0; i < pc->username.size(); ++i) {
            // An entry may hold a hand only in the copy addressed to that very player; copies for
            // a wider audience, and other players' entries, must not show it.
            const bool own = e.to.kind == Audience::Kind::Player && e.to.player == pc->username[i];
            EXPECT_EQ(pc->playerCard[i], own ? FormatHand(t.table.HandOf(pc->username[i])) : "");
        }
    }
    EXPECT_EQ(t.table.HandOf("b").size(), 13u);
    EXPECT_EQ(t.table.OnTurn(), "b");
    EXPECT_EQ(t.Last<TurnStatus>()->counter, 20);
    EXPECT_EQ(t.table.ledger().pot(), 30);
}

TEST(RummyTable, ClosedPickShowsTheCardOnlyToThePicker) {
    Table t;
    t.Seat({"a", "b"});
    t.Deal();
    EXPECT_TRUE(t.Do(PickClosed{"b"}));
    int seen = 0;
    for (const Event& e : t.log)
        if (auto* pick = std::get_if<PickCard>(&e.body)) {
            if (e.to.kind == Audience::Kind::Player) {
                EXPECT_EQ(e.to.player, "b");
                // A picked card goes to the back of the hand. The refill test relies on this to
                // throw back the card just taken.
                EXPECT_EQ(pick->card, t.table.HandOf("b").back().Code());
                ++seen;
            } else {
                EXPECT_EQ(e.to.kind, Audience::Kind::Others);
                EXPECT_EQ(pick->card, "");
            }
        }
    EXPECT_EQ(seen, 1);
}

TEST(RummyTable, PickThenDiscardInTurn) {
    Table t;
    t.Seat({"a", "b"});
    t.Deal();
    // Read before the pick, which takes this card off the pile.
    const std::string open = t.Top();
    EXPECT_FALSE(t.Do(DiscardCard{"b", t.AnyCard("b")})); // pick first
    EXPECT_FALSE(t.Do(PickClosed{"a"}));                  // not his turn
    EXPECT_TRUE(t.Do(PickOpen{"b"}));
    EXPECT_EQ(t.Last<PickOpenCard>()->card, open);
    EXPECT_FALSE(t.Do(PickClosed{"b"}));
    EXPECT_FALSE(t.Do(DiscardCard{"b", "15_1"}));
    // The refused second pick and the refused discard must leave the hand as it was, 13 cards and
    // the one picked.
    EXPECT_EQ(t.table.HandOf("b").size(), 14u);
    const std::string card = t.AnyCard("b");
    EXPECT_TRUE(t.Do(DiscardCard{"b", card}));
    EXPECT_EQ(t.Last<Discard>()->card, card);
    EXPECT_EQ(t.Top(), card);
    EXPECT_EQ(t.table.OnTurn(), "a");
}

TEST(RummyTable, EmptyClosedDeckIsRefilledFromThePile) {
    Table t;
    t.Seat({"a", "b"});
    t.Deal();
    // Each turn throws back the card just taken, so the 76 closed cards end up on the pile.
    auto turn = [&] {
        const std::string user = t.table.OnTurn();
        ASSERT_TRUE(t.Do(PickClosed{user}));
        ASSERT_TRUE(t.Do(DiscardCard{user, t.table.HandOf(user).back().Code()}));
    };
    for (int i = 0; i < 76; ++i)
        turn();
    EXPECT_EQ(t.table.pile().size(), 77u);
    // A copy, because the next turn rebuilds the pile. That turn finds the closed deck empty,
    // keeps this card as the pile and adds its own discard on top, hence two cards.
    const Card top = t.table.pile().back();
    turn(); // the pile but its top card becomes the closed deck again
    ASSERT_EQ(t.table.pile().size(), 2u);
    EXPECT_EQ(t.table.pile().front(), top);
}

TEST(RummyTable, DropCostsTwentyBeforeTheFirstPickAndFortyAfter) {
    for (bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "after a pick" : "before any pick");
        Table t;
        t.Seat({"a", "b"});
        t.Deal();
        // One full round brings the turn back to b, who has now picked and so pays the higher
        // price.
        if (picked) {
            EXPECT_TRUE(t.Do(PickClosed{"b"}));
            EXPECT_TRUE(t.Do(DiscardCard{"b", t.AnyCard("b")}));
            EXPECT_TRUE(t.Do(PickClosed{"a"}));
            EXPECT_TRUE(t.Do(DiscardCard{"a", t.AnyCard("a")}));
        }
        EXPECT_FALSE(t.Do(DropGame{"a"}));
        EXPECT_TRUE(t.Do(DropGame{"b"}));
        const int points = picked ? 40 : 20;
        EXPECT_EQ(t.Last<Drop>()->username, "b");
        EXPECT_EQ(t.Last<DirectWinner>()->username, "a");
        auto winner = t.Last<Winner>();
        ASSERT_TRUE(winner);
        EXPECT_EQ(winner->winnerName, "a");
        EXPECT_EQ(winner->loosePlayer, (std::vector<std::string>{"b"}));
        EXPECT_EQ(winner->loosePoints, (std::vector<int>{points}));
        EXPECT_EQ(winner->boot, 10);
        // The boot b already paid is part of his loss: 20 points leave him 800 in all and a 1200,
        // 40 points leave 600 and 1400.
        EXPECT_EQ(t.table.ChipsOf("b"), 1000 - points * 10);
        EXPECT_EQ(t.table.ChipsOf("a"), 1000 + points * 10);
        EXPECT_EQ(t.table.ledger().pot(), 0);
    }
}

TEST(RummyTable, TimerPlaysForAnAbsentPlayerThenDropsHim) {
    Table t;
    t.Seat({"a", "b"});
    t.Deal();
    // Half a second short of the 20 a turn lasts, so the table must not have acted yet.
    t.Advance(19.5);
    EXPECT_FALSE(t.Last<PickCard>());
    t.Advance(0.5);
    EXPECT_EQ(t.Last<TurnStatus>()->username, "a");
    EXPECT_EQ(t.Last<Discard>()->username, "b");
    EXPECT_EQ(t.table.HandOf("b").size(), 13u);
    // With b's first turn missed at 20 seconds, the turns end at 40 for a, 60 for b, 80 for a and
    // 100 for b. This stops at 99, one second before b's third miss.
    t.Advance(79);
    EXPECT_FALSE(t.Last<Drop>());
    t.Advance(1); // b's third missed turn
    EXPECT_EQ(t.Last<Drop>()->username, "b");
    // The pick the table made for b counts as his own, so he pays 40 and not 20.
    EXPECT_EQ(t.Last<Winner>()->loosePoints, (std::vector<int>{40}));
}

TEST(RummyTable, WrongDeclarationCostsEightyPoints) {
    Table t;
    t.Seat({"a", "b"});
    t.Deal();
    EXPECT_TRUE(t.Do(PickClosed{"b"}));
    EXPECT_TRUE(t.Do(DeclareCard{"b", t.AnyCard("b")}));
    EXPECT_EQ(t.Last<Declare>()->username, "b");
    EXPECT_EQ(t.Last<DeclareStatus>()->username, "b");
    EXPECT_EQ(t.Last<DeclareStatus>()->counter, 30);
    const std::string hand = FormatHand(t.table.HandOf("b"));
    EXPECT_FALSE(t.Do(FinalDeclare{"a", {hand}}));
    // Cutting at the last comma removes one card. The refusal must leave the declaration open,
    // since the full hand is accepted next.
    EXPECT_FALSE(t.Do(FinalDeclare{"b", {hand.substr(0, hand.rfind(','))}})); // a card missing
    // The whole hand goes in as one group, which is no valid declaration, so the full 80 points
    // apply: 1000 - 80 * 10 = 200.
    EXPECT_TRUE(t.Do(FinalDeclare{"b", {hand}}));
    EXPECT_EQ(t.Last<DirectWinner>()->username, "a");
    EXPECT_EQ(t.Last<Winner>()->loosePoints, (std::vector<int>{80}));
    const Scoreboard board = *t.Last<Scoreboard>();
    for (const ScoreboardData& d : board.playerData)
        EXPECT_EQ(d.wrongDeclaration, d.username == "b");
    EXPECT_EQ(t.table.ChipsOf("b"), 200);
}

TEST(RummyTable, RevealedSeedRecomputesTheDeal) {
    Table t(42);
    t.Seat({"a", "b", "c"});
    t.Deal();
    // Listed in dealing order, from the player after the dealer, and copied before the drops below
    // end the hand.
    const std::vector<Hand> hands = {t.table.HandOf("b"), t.table.HandOf("c"), t.table.HandOf("a")};
    const std::string joker = t.Last<PlayerCard>()->jokerCard;
    const std::string open = t.Top();
    EXPECT_TRUE(t.Do(DropGame{"b"}));
    EXPECT_TRUE(t.Do(DropGame{"c"}));
    auto revealed = t.Last<SeedRevealed>();
    ASSERT_TRUE(revealed);
    auto deck = VerifyDeal(OrderedDeck(2), revealed->seed, t.Last<HandStarted>()->commitment);
    ASSERT_TRUE(deck) << deck.error();
    // Cards are dealt one at a time round the table, so card k of player p lies at k * 3 + p: the
    // second card of a, third in order, is at 1 * 3 + 2 = 5. The 39 dealt cards fill places 0 to
    // 38, then come the joker and the open card.
    for (size_t p = 0; p < 3; ++p)
        for (size_t k = 0; k < 13; ++k)
            EXPECT_EQ(hands[p][k], (*deck)[k * 3 + p]);
    EXPECT_EQ((*deck)[39].Code(), joker);
    EXPECT_EQ((*deck)[40].Code(), open);
}

// Bots play until one declares validly; the losers pay their submitted points times the boot.
TEST(RummyTable, ValidDeclarationPaysPointsTimesBoot) {
    Table t(7);
    std::vector<RummyBot> bots;
    // The size is read before the bot is added, so the bots get the distinct seeds 1000, 1001 and
    // 1002.
    for (const char* name : {"a", "b", "c"})
        bots.emplace_back(name, 1000 + bots.size());
    t.Seat({"a", "b", "c"});
    for (int step = 0; step < 200000; ++step) {
        std::vector<Event> batch = t.table.TakeEvents();
        if (batch.empty()) {
            t.Advance(1);
            batch.swap(t.log);
        }
        for (const Event& e : batch) {
            t.log.push_back(e);
            // Bots are shown only the events addressed to them, so they play on what a real player
            // would know.
            for (RummyBot& bot : bots)
                if (e.to.Reaches(bot.user(), t.table.IsDealtIn(bot.user())))
                    bot.Observe(e);
            auto* board = std::get_if<Scoreboard>(&e.body);
            // A direct winner means the hand ended by drops or a wrong declaration, so its
            // scoreboard is passed over.
            if (!board || t.Last<DirectWinner>())
                continue;
            for (const ScoreboardData& d : board->playerData) {
                if (d.isWinner) {
                    EXPECT_EQ(d.points, 0);
                    continue;
                }
                std::vector<Hand> groups;
                for (const std::string& g : d.cards)
                    groups.push_back(*ParseHand(g));
                // A dropped player keeps the points of his drop. Anyone else owes what his
                // submitted groups score, capped at 80.
                const int expected =
                    d.isDropped ? d.points
                                : std::min(80, RummyRules::GroupPoints(groups, t.table.wildRank()));
                EXPECT_EQ(d.points, expected) << d.username;
            }
            return;
        }
        for (RummyBot& bot : bots)
            for (const Command& c : bot.TakeCommands())
                EXPECT_TRUE(t.table.Apply(c)) << bot.user();
        // The log must be emptied between hands, or an old direct winner would hide a later valid
        // declaration.
        if (t.Last<Restart>())
            t.log.clear();
    }
    // Reached only if all 200000 steps pass without a valid declaration, as the first one returns
    // from the test.
    FAIL() << "no valid declaration";
}
