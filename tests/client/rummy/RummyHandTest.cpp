/*
 * Plays the Rummy table from the client's side: a test deals a hand with DealToMe, delivers
 * further server messages, and checks seats, card groups, buttons, chips and the scoreboard. The
 * server only records what the buttons send, so a step such as a pick or discard takes effect when
 * the test delivers the message for it. Card codes are two numbers joined by an underscore, and a
 * fresh deal is grouped by the second. Message decoding is tested separately, without a scene.
 */
#include "RummyFixture.h"
#include "client/rummy/BetPanel.h"
#include "client/rummy/PlayerSeat.h"
#include "client/rummy/RummyMessage.h"
#include "client/rummy/SFSEventHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace client::rummy {

namespace {

using Hand = std::vector<std::vector<std::string>>;

// losers and points are matched by index; the decoding test gives them different lengths on
// purpose.
realtime::DataObject Winner(const std::string& winner, const std::vector<std::string>& losers,
                            const std::vector<std::int32_t>& points) {
    realtime::DataObject p;
    p.PutUtfString("winnerName", winner);
    p.PutUtfStringArray("loosePlayer", losers);
    p.PutIntArray("loosePoints", points);
    p.PutInt("boot", 10);
    return p;
}

TEST(RummyDecode, CommandsAreExactAndValuesChecked) {
    // Two losers with one score must be an error, while two empty lists are accepted.
    realtime::DataObject winner = Winner("ravi", {"a", "b"}, {3});
    EXPECT_FALSE(DecodeRummyMessage("winner", winner).error.empty());
    winner = Winner("ravi", {}, {});
    EXPECT_TRUE(DecodeRummyMessage("winner", winner).message);
    // A command in the wrong case is unknown rather than broken: it yields neither a message nor
    // an error.
    EXPECT_FALSE(DecodeRummyMessage("Winner", winner).message);
    EXPECT_TRUE(DecodeRummyMessage("Winner", winner).error.empty());
    EXPECT_TRUE(DecodeRummyMessage("Restart", {}).message);
    realtime::DataObject pick;
    pick.PutUtfString("username", "a");
    // A card code out of range is refused, but an empty one is allowed, so a pick can be announced
    // without naming the card.
    pick.PutUtfString("card", "15_1");
    EXPECT_FALSE(DecodeRummyMessage("PickCard", pick).error.empty());
    pick.PutUtfString("card", "");
    EXPECT_TRUE(DecodeRummyMessage("PickCard", pick).message);
}

class RummyHandTest : public RummyFixture {};

TEST_F(RummyHandTest, SeatsGoRoundTheLocalPlayerForEveryCount) {
    const std::vector<std::vector<std::string>> tables = {{"ravi", "b"},
                                                          {"b", "ravi", "c"},
                                                          {"b", "c", "ravi", "d"},
                                                          {"ravi", "b", "c", "d", "e"},
                                                          {"b", "c", "d", "e", "f", "ravi"}};
    for (const auto& names : tables) {
        Deliver("Restart");
        // The local player is first seated alone, so the full table that follows also tests moving
        // from one layout to another.
        Deliver("Info", Info({kMe}));
        Deliver("Info", Info(names));
        const std::size_t me = std::find(names.begin(), names.end(), kMe) - names.begin();
        for (std::size_t n = 0; n < names.size(); ++n) {
            // Seat 0 is the local player's and the rest follow in table order. For b, ravi, c, me
            // is 1, so ravi gets (1+3-1)%3 = 0, c gets 1 and b gets 2. Adding the size before
            // subtracting keeps the unsigned value from wrapping below zero.
            const std::size_t seat = (n + names.size() - me) % names.size();
            ASSERT_LT(seat, Handler().playerSeat.size());
            EXPECT_EQ(Handler().playerSeat[seat]->username(), names[n]) << names.size();
            EXPECT_TRUE(Handler().playerSeat[seat]->gameObject()->activeSelf());
        }
        for (std::size_t k = names.size(); k < Handler().playerSeat.size(); ++k)
            EXPECT_FALSE(Handler().playerSeat[k]->gameObject()->activeSelf()) << k;
    }
}

TEST_F(RummyHandTest, ButtonsFollowTheSelectionAndThePick) {
    DealToMe({kMe, "b"}, "2_1,9_2,5_1");
    // 2_1 and 5_1 share the second number and form one group although 9_2 was dealt between them.
    EXPECT_EQ(Groups(), (Hand{{"2_1", "5_1"}, {"9_2"}}));
    EXPECT_TRUE(Shown("DropButton"));
    ASSERT_TRUE(Tap("2_1"));
    EXPECT_FALSE(Shown("DiscardButton")) << "no discard before the pick";
    EXPECT_FALSE(Shown("DeclareButton"));
    Deliver("PickCard", Named(kMe, "7_3"));
    AdvanceSeconds(0.6);
    // The picked card does not join a group by its number; it arrives in a new group at the end.
    EXPECT_EQ(Groups(), (Hand{{"2_1", "5_1"}, {"9_2"}, {"7_3"}}));
    EXPECT_TRUE(Shown("DiscardButton")) << "one selected, picked";
    EXPECT_TRUE(Shown("DeclareButton"));
    // With two cards selected, grouping replaces discarding. The two taps after that deselect both
    // cards, and then neither button is offered.
    ASSERT_TRUE(Tap("9_2"));
    EXPECT_FALSE(Shown("DiscardButton"));
    EXPECT_TRUE(Shown("GroupButton"));
    ASSERT_TRUE(Tap("2_1"));
    ASSERT_TRUE(Tap("9_2"));
    EXPECT_FALSE(Shown("DiscardButton")) << "none selected";
    EXPECT_FALSE(Shown("GroupButton"));
}

TEST_F(RummyHandTest, DiscardSendsTheOneSelectedCardNotTheLastTapped) {
    DealToMe({kMe, "b"}, "2_1,9_2,5_1");
    Deliver("PickCard", Named(kMe, "7_3"));
    AdvanceSeconds(0.6);
    ASSERT_TRUE(Tap("2_1"));
    ASSERT_TRUE(Tap("9_2"));
    ASSERT_TRUE(Tap("9_2")); // deselects: 2_1 alone stays selected
    ASSERT_TRUE(Shown("DiscardButton"));
    ASSERT_TRUE(Press("DiscardButton"));
    ASSERT_TRUE(WaitForRequests("Discard", 1));
    EXPECT_EQ(Received("Discard")[0].GetUtfString("card"), "2_1");
}

TEST_F(RummyHandTest, ADiscardOfACardHeldTwiceTakesTheSelectedOne) {
    DealToMe({kMe, "b"}, "2_1,9_2");
    Deliver("PickCard", Named(kMe, "2_1"));
    // Tap finds the first match in the hand, which is why the dealt copy is the one selected.
    ASSERT_TRUE(Tap("2_1")); // the dealt copy; the picked one is in a group of its own
    ASSERT_TRUE(Press("DiscardButton"));
    Deliver("Discard", Named(kMe, "2_1"));
    EXPECT_EQ(Panel().cardSelectedCount(), 0) << "no card stays selected";
    const auto held = Panel().HeldCards();
    ASSERT_EQ(held.size(), 2u);
    // pickCardId has already moved past the picked card, so that card's id is one less. Comparing
    // the id as well as the code tells the two copies of 2_1 apart.
    EXPECT_EQ(held[1], (std::pair<int, std::string>(Panel().pickCardId - 1, "2_1")))
        << "the picked copy stays";
}

TEST_F(RummyHandTest, SortLaysOutTheCardsHeldNow) {
    DealToMe({kMe, "b"}, "9_2,2_1,5_1");
    Deliver("PickCard", Named(kMe, "7_3"));
    AdvanceSeconds(0.6);
    Deliver("Discard", Named(kMe, "9_2"));
    AdvanceSeconds(0.6);
    ASSERT_TRUE(Press("SortButton"));
    // Sorting has to start from the present hand: the discarded 9_2 must not return and the picked
    // 7_3 must not be lost.
    EXPECT_EQ(Groups(), (Hand{{"2_1", "5_1"}, {"7_3"}}));
}

TEST_F(RummyHandTest, DropsWithinAndBetweenGroups) {
    DealToMe({kMe, "b"}, "2_1,5_1,8_1,9_2");
    StepFrames(2);
    // A dropped card takes the place just before the card it lands on, so 8_1 on 2_1 goes to the
    // front of the group.
    ASSERT_TRUE(Drag(CardView("8_1")->FindChild("Face"), CardView("2_1")->FindChild("Face")));
    StepFrames(2);
    EXPECT_EQ(Groups(), (Hand{{"8_1", "2_1", "5_1"}, {"9_2"}}));
    // 9_2 was alone in its group. Dropped on 5_1 it lands between 2_1 and 5_1.
    ASSERT_TRUE(Drag(CardView("9_2")->FindChild("Face"), CardView("5_1")->FindChild("Face")));
    StepFrames(2);
    EXPECT_EQ(Groups(), (Hand{{"8_1", "2_1", "9_2", "5_1"}})) << "the emptied group goes";
}

TEST_F(RummyHandTest, FinalSubmissionButtonsForTheDeclarerAndTheOthers) {
    DealToMe({kMe, "b"}, "2_1,3_1,4_1");
    // The name in DeclareStatus decides the button: the declarer gets FinalDeclareButton and the
    // other players get SubmitButton.
    Deliver("DeclareStatus", Named(kMe, "", 20));
    EXPECT_TRUE(Shown("FinalDeclareButton"));
    EXPECT_FALSE(Shown("SubmitButton"));
    ASSERT_TRUE(Press("FinalDeclareButton"));
    ASSERT_TRUE(WaitForRequests("FinaDeclare", 1));
    // A group travels as one string with its cards joined by commas, so this single group makes a
    // list of one element.
    EXPECT_EQ(Received("FinaDeclare")[0].GetUtfStringArray("cards"),
              (std::vector<std::string>{"2_1,3_1,4_1"}));
    // A repeated status with a lower counter must not bring the button back after the declaration
    // was sent.
    Deliver("DeclareStatus", Named(kMe, "", 15));
    EXPECT_FALSE(Shown("FinalDeclareButton"));
    // The restart clears the finished declaration, so the same hand can be played again from the
    // other side.
    Deliver("Restart");
    DealToMe({kMe, "b"}, "2_1,3_1,4_1");
    Deliver("DeclareStatus", Named("b", "", 20));
    EXPECT_TRUE(Shown("SubmitButton"));
    EXPECT_FALSE(Shown("FinalDeclareButton"));
    ASSERT_TRUE(Press("SubmitButton"));
    ASSERT_TRUE(WaitForRequests("SubmitCard", 1));
}

TEST_F(RummyHandTest, WinnerWithoutASeatShowsTheResultAndMovesNoChips) {
    DealToMe({kMe, "b"}, "2_1,3_1,4_1");
    // Both losers have seats, but the winner has none, so no chips move even though the result is
    // shown.
    Deliver("winner", Winner("stranger", {kMe, "b"}, {20, 30}));
    EXPECT_EQ(Find("Winner")->GetComponent<engine::Label>()->text, "stranger wins");
    EXPECT_FALSE(Shown("Seat0/Chip"));
    EXPECT_FALSE(Shown("Seat1/Chip"));
    Deliver("winner", Winner("b", {kMe}, {20}));
    EXPECT_TRUE(Shown("Seat0/Chip"));
    // The local player's 20 points times the boot of 10 make 200.
    EXPECT_EQ(Find("Seat0/Chip/Amount")->GetComponent<engine::Label>()->text, "200");
}

TEST_F(RummyHandTest, ScoreboardOpensAtTheEndAndClosesAtTheRestart) {
    DealToMe({kMe, "b"}, "2_1,3_1,4_1");
    realtime::DataObject board;
    // Each player is a JSON string. Flags may be absent: the winner's row has no isDropped and the
    // other has no isWinner.
    board.PutUtfStringArray(
        "playerData", {R"({"username":"ravi","points":0,"isWinner":true,"cards":["2_1,3_1,4_1"]})",
                       R"({"username":"b","points":40,"isDropped":true,"cards":["9_3,9_4"]})"});
    Deliver("scoreboard", board);
    EXPECT_TRUE(Shown("Scoreboard/Panel"));
    // Two players give three children, since child 0 is not a player's row; the rows are read from
    // index 1.
    EXPECT_EQ(Find("Scoreboard/Panel/Box/Rows")->childCount(), 3);
    const auto outcome = [&](int row) {
        return Find("Scoreboard/Panel/Box/Rows")
            ->GetChild(row)
            ->FindChild("Outcome")
            ->GetComponent<engine::Label>()
            ->text;
    };
    EXPECT_EQ(outcome(1), "");
    EXPECT_EQ(outcome(2), "Dropped");
    Deliver("Restart");
    EXPECT_FALSE(Shown("Scoreboard/Panel"));
}

TEST_F(RummyHandTest, AScoreboardRowLaysItsCardsSideBySideGroupAfterGroup) {
    DealToMe({kMe, "b"}, "2_1,3_1,4_1");
    realtime::DataObject board;
    board.PutUtfStringArray("playerData",
                            {R"({"username":"b","points":12,"cards":["2_1,3_1,4_1","9_3,9_4"]})"});
    Deliver("scoreboard", board);
    // The frames run before the positions are read.
    StepFrames(2);
    engine::GameObject* groups =
        Find("Scoreboard/Panel/Box/Rows")->GetChild(1)->FindChild("Groups");
    ASSERT_NE(groups, nullptr);
    std::vector<float> xs; // in the row's space, card after card
    // Here child 0 is skipped among the groups but not among a group's cards. Adding the group's
    // offset to the card's puts both groups on one scale, so the five cards can be compared across
    // the gap between groups.
    for (int g = 1; g < groups->childCount(); ++g) {
        engine::GameObject* group = groups->GetChild(g);
        for (int c = 0; c < group->childCount(); ++c)
            xs.push_back(group->anchoredPosition().x + group->GetChild(c)->anchoredPosition().x);
    }
    ASSERT_EQ(xs.size(), 5u);
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_GT(xs[i], xs[i - 1] + 20) << "card " << i << " lies on the one before";
}

TEST_F(RummyHandTest, DeclarationCheckAsksTheServerAtMostAFewTimesASecond) {
    DealToMe({kMe, "b"}, "2_1,3_1,4_1");
    // The deal alone prompts the first check, with no button pressed.
    ASSERT_TRUE(WaitForRequests("CheckDeclaration", 1));
    EXPECT_EQ(Received("CheckDeclaration")[0].GetUtfStringArray("cards"),
              (std::vector<std::string>{"2_1,3_1,4_1"}));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Tap("3_1"));
    Settle();
    // The total includes the request made after the deal, so the six taps may add one at most.
    EXPECT_LE(Received("CheckDeclaration").size(), 2u) << "taps within one interval ask once";
    realtime::DataObject verdict;
    verdict.PutBool("valid", true);
    verdict.PutInt("points", 0);
    Deliver("DeclarationCheck", verdict);
    EXPECT_EQ(Find("DeclarationCheck")->GetComponent<engine::Label>()->text,
              "Valid declaration: 0 points");
}

} // namespace

} // namespace client::rummy
