/*
 * Plays scripted hands into the table scene and checks both what the player sees and what the
 * client sends back. Every test but the one on notices starts from DealtTable. From there Deliver
 * brings in one server response at a time, Press works a button, and WaitForRequests and Received
 * read the requests that follow. No bet is answered unless the test delivers the answer, so the
 * checks right after a press show the client's own reaction. Tests with two tables check that the
 * state of one stays apart from the other, though both listen on one connection.
 */
#include "TableFixture.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/SFSManager.h"
#include "client/teenpatti/Table.h"
#include "client/teenpatti/TableToggle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "server/core/World.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// Adds the dealt hand that the tests start from and short ways to reach the betting panel. The
// tables it opens belong to the scene, so the raw pointers it hands out are good only while that
// table stays open.
class TableHandTest : public TableFixture {
protected:
    // A four-seat table with ravi at server seat 1, a hand dealt.
    Table* DealtTable(const std::string& room) {
        // The order is that of a real hand: the table's information names the seats, the boot is
        // collected from them, then the cards come. Only ravi's entry holds card texts; the empty
        // ones for arun and meena leave their cards face down, which the show test relies on.
        Table* table = OpenTable(room);
        Deliver(room, "i", Info({"arun", kMe, "meena", ""}, true));
        realtime::DataObject boot;
        boot.PutUtfStringArray("u", {"arun", kMe, "meena"});
        boot.PutInt("ba", 10);
        Deliver(room, "bc", boot);
        Deliver(room, "pc", Cards({"arun", kMe, "meena"}, {"", "14_1,13_1,12_1", ""}));
        return table;
    }

    BettingPanel& Panel(Table* table) { return *Game(table).bettingPanel; }
    // Parameters that hold a player's name alone, enough for a response such as "cs" that says who
    // looked at his cards.
    static realtime::DataObject Named(const std::string& name) {
        realtime::DataObject p;
        p.PutUtfString("u", name);
        return p;
    }
    // Asks for the state in the hierarchy, so a panel under an inactive parent counts as closed
    // too.
    bool PanelOpen(Table* table) { return Panel(table).gameObject()->activeInHierarchy(); }
};

// Both tables seat the same three names, so a response that reached the wrong table would find a
// meena there and start her timer. The log line shows that the other table saw the response and
// turned it down by its room name.
TEST_F(TableHandTest, AResponseReachesOnlyTheTableOfItsRoom) {
    Table* first = DealtTable("T1");
    Table* second = DealtTable("T2");
    Deliver("T2", "ts", Turn("meena", 20, 40, 12));
    EXPECT_TRUE(TimerRuns(*SeatOf(second, "meena")));
    EXPECT_FALSE(TimerRuns(*SeatOf(first, "meena")));
    EXPECT_TRUE(Logged("room name not same"));

    // A zone-level response belongs to no table.
    const std::size_t before = Received("bp").size();
    // Sent straight from the server's world because the room must be null here, while Deliver
    // always names one. Nothing confirms the arrival either, so Settle and two frames give the
    // client time to mishandle it before the checks.
    server().Run([&](server::World& world) {
        world.SendExtensionResponse("ts", Turn("arun", 20, 40), world.FindUser(kMe), nullptr);
    });
    Settle();
    StepFrames(2);
    EXPECT_FALSE(TimerRuns(*SeatOf(first, "arun")));
    EXPECT_FALSE(TimerRuns(*SeatOf(second, "arun")));
    EXPECT_EQ(Received("bp").size(), before);
}

// Each case breaks one response in a different way: a text where a number belongs, two names with
// one amount, a card that does not exist, and a missing name. The client must drop the response
// and log it, and the table must stay usable.
TEST_F(TableHandTest, MalformedValuesAreDroppedWithALineNamingTheTableAndTheKey) {
    Table* table = DealtTable("T1");
    struct Bad {
        const char* command;
        realtime::DataObject params;
        const char* key;
    };
    // Turn writes a proper number first and the text then takes its key, so the stake's type is
    // the single thing wrong with this response.
    realtime::DataObject textStake = Turn(kMe, 20, 40);
    textStake.PutUtfString("ba", "twenty");
    realtime::DataObject shortPot;
    shortPot.PutUtfStringArray("u", {"arun", kMe});
    shortPot.PutDoubleArray("a", {480});
    shortPot.PutInt("pa", 40);
    realtime::DataObject missing;
    Bad cases[] = {{"ts", textStake, "\"ba\""},
                   {"pa", shortPot, "\"u\" holds 2"},
                   {"UPlayerCard", Cards({"arun"}, {"99_9,1_1,2_2"}), "not a hand"},
                   {"w", missing, "\"u\""},
                   {"i", missing, "\"u\""}};
    // The log is cleared before each case, so a line left by an earlier one cannot satisfy the
    // checks for this command and key.
    for (Bad& c : cases) {
        SCOPED_TRACE(c.command);
        log().Clear();
        Deliver("T1", c.command, c.params);
        EXPECT_TRUE(Logged(std::string("Table T1: dropped \"") + c.command + "\""));
        EXPECT_TRUE(Logged(c.key));
    }
    // Both checks look for half-applied responses. The bad turn named ravi and must not have
    // opened his panel; the short pot held 480 for arun, whose balance must still be the 500 he
    // sat down with.
    EXPECT_FALSE(PanelOpen(table));
    EXPECT_EQ(SeatOf(table, "arun")->playerBalance(), 500);
    // The table goes on with the next good response.
    Deliver("T1", "ts", Turn(kMe, 20, 40));
    EXPECT_TRUE(PanelOpen(table));
}

// Guards against a bet stopping the timers of all open tables. Ravi's own timer at T1 has to stop
// on the request alone, since no answer is delivered before the check.
TEST_F(TableHandTest, ABetAtOneTableLeavesTheOtherTablesTimersRunning) {
    Table* first = DealtTable("T1");
    Table* second = DealtTable("T2");
    Deliver("T2", "ts", Turn("meena", 20, 40, 12));
    Deliver("T1", "ts", Turn(kMe, 20, 40, 14));
    ASSERT_TRUE(PanelOpen(first));
    ASSERT_TRUE(TimerRuns(*SeatOf(second, "meena")));

    ASSERT_TRUE(Press(first, "BettingPanel/Controls/BlindButton"));
    ASSERT_TRUE(Press(first, "BettingPanel/StakeSlider/BetButton"));
    ASSERT_TRUE(WaitForRequests("bp", 1));
    EXPECT_FALSE(TimerRuns(*SeatOf(first, kMe)));
    EXPECT_TRUE(TimerRuns(*SeatOf(second, "meena")))
        << "the local player's bet at T1 must not freeze T2's turn";
}

TEST_F(TableHandTest, TheLocalTurnLightsOnlyTheBackgroundTablesTabAndItsEndPutsOutOnlyThat) {
    Table* first = DealtTable("T1");
    Table* second = DealtTable("T2");
    // The tab's component is fetched once for each table; isSitted on it tells which table is in
    // front, and timerIndicator is the light under test.
    TableToggle* firstTab = first->toggle->GetComponent<TableToggle>();
    TableToggle* secondTab = second->toggle->GetComponent<TableToggle>();
    ASSERT_TRUE(secondTab->isSitted) << "the table opened last is in front";
    Deliver("T1", "ts", Turn(kMe, 20, 40));
    Deliver("T2", "ts", Turn(kMe, 20, 40));
    EXPECT_TRUE(firstTab->timerIndicator->activeSelf());
    EXPECT_FALSE(secondTab->timerIndicator->activeSelf()) << "the table in front lights nothing";

    // Acting at T2 leaves T1's turn waiting.
    ASSERT_TRUE(Press(second, "BettingPanel/Controls/PackButton"));
    // The server's word that ravi packed at T2: stake 0 with the pack flag set. It ends his turn
    // there, and T1's light must survive both the press and this response. It goes out when T1's
    // turn passes to arun.
    Deliver("T2", "bp", Bet(kMe, 0, true));
    EXPECT_TRUE(firstTab->timerIndicator->activeSelf());
    Deliver("T1", "ts", Turn("arun", 20, 40));
    EXPECT_FALSE(firstTab->timerIndicator->activeSelf());
}

TEST_F(TableHandTest, AShowTurnsTheHandsUpFromTheRevealedCards) {
    Table* table = DealtTable("T1");
    Player& me = *SeatOf(table, kMe);
    Player& arun = *SeatOf(table, "arun");
    EXPECT_EQ(ShownCards(table, arun),
              (std::vector<std::string>{"card_back", "card_back", "card_back"}));
    // The last two arguments are pack and show, so this is a bet of 40 that asks for a show. It
    // arrives before the revealed cards, and until those come the client has no faces to turn up
    // for the others.
    Deliver("T1", "bp", Bet("arun", 40, false, true));
    // The deal gave this receiver his own hand only; the others stay face down until revealed.
    EXPECT_EQ(ShownCards(table, arun),
              (std::vector<std::string>{"card_back", "card_back", "card_back"}));
    EXPECT_EQ(ShownCards(table, me),
              (std::vector<std::string>{"card_14_1", "card_13_1", "card_12_1"}));
    // The hands are matched to the names by position. Each card text becomes a sprite name with
    // "card_" in front, so arun's "2_2,3_3,5_4" must show as card_2_2, card_3_3 and card_5_4.
    Deliver("T1", "UPlayerCard",
            Cards({"arun", kMe, "meena"}, {"2_2,3_3,5_4", "14_1,13_1,12_1", "9_1,9_2,4_3"}));
    EXPECT_EQ(ShownCards(table, arun),
              (std::vector<std::string>{"card_2_2", "card_3_3", "card_5_4"}));
    EXPECT_EQ(ShownCards(table, *SeatOf(table, "meena")),
              (std::vector<std::string>{"card_9_1", "card_9_2", "card_4_3"}));
    EXPECT_EQ(arun.betStatusText->text, "Show");
}

TEST_F(TableHandTest, TheStakeControlsOfferTheServersLimits) {
    Table* table = DealtTable("T1");
    GameManager& game = Game(table);
    BettingPanel& panel = Panel(table);
    // A blind turn with stakes from 20 to 40, enough balance, and both show and side show allowed.
    // The panel starts at the lower limit, which is why the decrease button is off.
    Deliver("T1", "ts", Turn(kMe, 20, 40, 15, true, false, true, true));
    ASSERT_TRUE(PanelOpen(table));
    EXPECT_FLOAT_EQ(panel.betSlider->minValue, 20);
    EXPECT_FLOAT_EQ(panel.betSlider->maxValue, 40);
    EXPECT_TRUE(panel.blindButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel.chaalButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel.decBet->interactable);
    EXPECT_EQ(panel.betAmountText[0]->text, "20");
    EXPECT_FALSE(game.bettingInfoPanel->activeSelf());

    // Increase then show stakes the limit.
    ASSERT_TRUE(Press(table, "BettingPanel/Controls/IncreaseButton"));
    EXPECT_EQ(panel.betAmountText[0]->text, "40");
    ASSERT_TRUE(Press(table, "BettingPanel/Controls/ShowButton"));
    // The request is read only after it has been waited for, as indexing an empty list would be
    // undefined. "ba" carries the raised stake of 40 and "is" marks the show.
    ASSERT_TRUE(WaitForRequests("bp", 1));
    EXPECT_EQ(Received("bp")[0].GetInt("ba"), 40);
    EXPECT_TRUE(Received("bp")[0].GetBool("is"));
    EXPECT_FALSE(PanelOpen(table));
    EXPECT_FALSE(panel.showButton->gameObject()->activeSelf());
    EXPECT_EQ(panel.betAmountText[0]->text, "20") << "the panel is reset after an action";

    // The next turn, seen: chaal with the slider inside the limits.
    Deliver("T1", "ts", Turn("arun", 40, 80));
    Deliver("T1", "ts", Turn(kMe, 40, 80, 15, false));
    ASSERT_TRUE(PanelOpen(table));
    EXPECT_TRUE(panel.chaalButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel.blindButton->gameObject()->activeSelf());
    ASSERT_TRUE(Press(table, "BettingPanel/Controls/ChaalButton"));
    panel.betSlider->value(65);
    EXPECT_EQ(panel.sliderBetAmountText->text, "65");
    // The slider clamps to its limits of 40 and 80, so asking for 500 leaves it at 80 and the
    // request carries 80.
    panel.betSlider->value(500);
    ASSERT_TRUE(Press(table, "BettingPanel/StakeSlider/BetButton"));
    ASSERT_TRUE(WaitForRequests("bp", 2));
    EXPECT_EQ(Received("bp")[1].GetInt("ba"), 80) << "the slider stops at the server's limit";

    // With a low balance only the pack is left.
    Deliver("T1", "ts", Turn("arun", 80, 160));
    // Show and side show are allowed in this status, yet the low balance flag must win over them
    // and switch their buttons off.
    Deliver("T1", "ts", Turn(kMe, 80, 160, 15, false, true, true, true));
    for (const auto& button : {panel.chaalButton, panel.showButton, panel.sideShowButton,
                               panel.incButton, panel.cardSeenButton})
        EXPECT_FALSE(button->interactable) << button->gameObject()->name;
    EXPECT_TRUE(panel.packButton->interactable);
}

// The press closes the panel before the server has agreed. A refusal must therefore not cost the
// player his turn: the next status for him, here with 14 seconds left, has to open the panel
// again.
TEST_F(TableHandTest, ARefusedBetSaysWhyAndTheTurnsNextTickOpensThePanelAgain) {
    Table* table = DealtTable("T1");
    Deliver("T1", "ts", Turn(kMe, 20, 40, 15));
    ASSERT_TRUE(Press(table, "BettingPanel/Controls/PackButton"));
    ASSERT_FALSE(PanelOpen(table));
    realtime::DataObject refused;
    refused.PutBool("status", false);
    refused.PutUtfString("command", "bp");
    refused.PutUtfString("message", "It is not your turn");
    Deliver("T1", "ActionRefused", refused);
    EXPECT_EQ(WarningShown(), "It is not your turn");
    Deliver("T1", "ts", Turn(kMe, 20, 40, 14));
    EXPECT_TRUE(PanelOpen(table));
}

// The slider was set up for stakes of 10 to 20 when the turn began. The second status comes within
// the same turn, so limits set only at a turn's start would let him bet 10 where 20 is now the
// least.
TEST_F(TableHandTest, LookingAtTheCardsMidTurnMovesTheSlidersLimitsToTheNewStakes) {
    Table* table = DealtTable("T1");
    BettingPanel& panel = Panel(table);
    Deliver("T1", "ts", Turn(kMe, 10, 20, 15, true));
    ASSERT_TRUE(Press(table, "BettingPanel/Controls/SeeCardsButton"));
    ASSERT_TRUE(WaitForRequests("cs", 1));
    Deliver("T1", "cs", Named(kMe));
    // The server's fresh turn status: a seen player stakes twice as much.
    Deliver("T1", "ts", Turn(kMe, 20, 40, 14, false));
    EXPECT_EQ(ShownCards(table, *SeatOf(table, kMe)),
              (std::vector<std::string>{"card_14_1", "card_13_1", "card_12_1"}));
    EXPECT_FLOAT_EQ(panel.betSlider->minValue, 20);
    EXPECT_FLOAT_EQ(panel.betSlider->maxValue, 40);
    ASSERT_TRUE(Press(table, "BettingPanel/Controls/ChaalButton"));
    ASSERT_TRUE(Press(table, "BettingPanel/StakeSlider/BetButton"));
    ASSERT_TRUE(WaitForRequests("bp", 1));
    EXPECT_EQ(Received("bp")[0].GetInt("ba"), 20);
}

// The server repeats the turn status as the seconds run down. A repeat for the same player may
// move the ring and the number but must not announce the turn again; only a turn of someone else
// in between makes it new.
TEST_F(TableHandTest, RepeatedTicksOfOneTurnOpenThePanelOnceAndMoveTheRing) {
    Table* table = DealtTable("T1");
    int opened = 0;
    // The event is static, shared by all tables, so the count is taken with one table open. The
    // callback writes to the local `opened` and must not outlive it.
    engine::Subscription count =
        GameManager::onIndicateTurn.Subscribe([&](const std::string&) { ++opened; });
    Deliver("T1", "ts", Turn(kMe, 20, 40, 15));
    Deliver("T1", "ts", Turn(kMe, 20, 40, 6));
    EXPECT_EQ(opened, 1);
    Player& me = *SeatOf(table, kMe);
    // The first count of a turn is taken as its full length: 6 of 15 seconds gives 0.4.
    EXPECT_FLOAT_EQ(me.turnImage->fillAmount(), 0.4f);
    EXPECT_EQ(me.turnText->text, "6");
    Deliver("T1", "ts", Turn("arun", 20, 40));
    EXPECT_FALSE(PanelOpen(table));
    Deliver("T1", "ts", Turn(kMe, 20, 40));
    EXPECT_EQ(opened, 2);

    // A table of 30-second turns: its first tick fills the ring.
    Deliver("T1", "ts", Turn("arun", 20, 40, 30));
    Player& arun = *SeatOf(table, "arun");
    EXPECT_FLOAT_EQ(arun.turnImage->fillAmount(), 1.0f);
    Deliver("T1", "ts", Turn("arun", 20, 40, 12));
    EXPECT_FLOAT_EQ(arun.turnImage->fillAmount(), 0.4f);
}

TEST_F(TableHandTest, ABetFliesToThePotAndTheWinnerTakesIt) {
    Table* table = DealtTable("T1");
    GameManager& game = Game(table);
    Player& arun = *SeatOf(table, "arun");
    AdvanceSeconds(1);
    Deliver("T1", "bp", Bet("arun", 20));
    EXPECT_TRUE(arun.bootObject->activeSelf());
    EXPECT_EQ(arun.bootObjectText->text, "20");
    // The chip must have reached the centre after half a second and be hidden again by 0.9
    // seconds, so the two steps check the flight's end and the clearing apart.
    AdvanceSeconds(0.5);
    EXPECT_NEAR(arun.bootObject->position().x, game.centerPos->position().x, 0.01);
    AdvanceSeconds(0.4);
    EXPECT_FALSE(arun.bootObject->activeSelf());

    // The numbers follow the hand: 500 less the boot of 10 and the bet of 20 leaves arun 470, and
    // three boots of 10 plus 20 make a pot of 50.
    realtime::DataObject pot;
    pot.PutUtfStringArray("u", {"arun"});
    pot.PutDoubleArray("a", {470});
    pot.PutInt("pa", 50);
    Deliver("T1", "pa", pot);
    EXPECT_EQ(arun.playerBalanceText->text, "470");
    EXPECT_EQ(game.centerText->text, "50");

    realtime::DataObject winner;
    winner.PutUtfString("u", "arun");
    winner.PutDouble("a", 50);
    Deliver("T1", "w", winner);
    AdvanceSeconds(0.3);
    EXPECT_TRUE(arun.winnerObject->activeSelf());
    EXPECT_EQ(arun.winAmountText->text, "50");

    // The reset has no parameters. One frame runs before the checks, which expect the winner's
    // mark, the pot, the cards and the chip stacks all gone.
    Deliver("T1", "r", realtime::DataObject{});
    StepFrames(1);
    EXPECT_FALSE(arun.winnerObject->activeSelf());
    EXPECT_FALSE(game.centerPoint->activeSelf());
    EXPECT_TRUE(ShownCards(table, arun).empty());
    for (const auto& parent : game.coinStackParent)
        EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(TableHandTest, TheDecoderShowsTheTablesNotices) {
    Table* table = OpenTable("T1");
    SFSManager& decoder = *table->sfsManager;
    // The list names players removed for want of chips. Only a list that includes the local player
    // may raise the pop-up, so the one with arun alone goes first.
    realtime::DataObject others;
    others.PutUtfStringArray("users", {"arun"});
    Deliver("T1", "RemoveUser", others);
    EXPECT_FALSE(decoder.ErrorPopUp->activeSelf());
    realtime::DataObject me;
    me.PutUtfStringArray("users", {"arun", kMe});
    Deliver("T1", "RemoveUser", me);
    EXPECT_TRUE(decoder.ErrorPopUp->activeSelf());
    EXPECT_EQ(decoder.errorMessageText->text,
              "You don't have sufficient amount to play next game.");
    realtime::DataObject remaining;
    remaining.PutInt("remainingTime", 5);
    Deliver("T1", "AutoExtensionNotify", remaining);
    EXPECT_TRUE(decoder.notification->activeSelf());
    EXPECT_EQ(decoder.notificationText->text, "Table will be auto removed after 5 minutes.");
}

TEST_F(TableHandTest, ASpeechBubbleGoesAfterAFewSeconds) {
    Table* table = DealtTable("T1");
    Player& arun = *SeatOf(table, "arun");
    arun.showChat("nice hand");
    ASSERT_EQ(arun.chatParent->childCount(), 1);
    // Checked half a second before the bubble's time is up and, after one more second, half a
    // second past it.
    AdvanceSeconds(Player::kChatSeconds - 0.5);
    EXPECT_EQ(arun.chatParent->childCount(), 1);
    AdvanceSeconds(1);
    EXPECT_EQ(arun.chatParent->childCount(), 0);
}

} // namespace
} // namespace client
