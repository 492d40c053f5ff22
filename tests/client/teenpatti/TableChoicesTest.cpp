/*
 * Feeds server messages to a table by hand and checks both what the panels show and which requests
 * go back. Deliver plays the server's part for one named room, Click and Press play the user's,
 * and WaitForRequests with Received shows what the client sent. Most tests start from SeatedTable,
 * where the local player sits between two others, so the same message can be tried with him as the
 * one concerned and as an onlooker. Requests arrive with a delay, so they are waited for before
 * their fields are read.
 */
#include "TableFixture.h"
#include "client/session/MyInfo.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/Player.h"
#include "client/teenpatti/Table.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// What a player chooses at the table besides his bets: the dealer's badge, side shows,
// variations, the top-up and the table's removal.
class TableChoicesTest : public TableFixture {
protected:
    // Four seats, the last one empty, with the local player in the second. Opening comes first
    // because the seats arrive in a message addressed to the room "T1".
    Table* SeatedTable() {
        Table* table = OpenTable("T1");
        Deliver("T1", "i", Info({"arun", kMe, "meena", ""}, true));
        return table;
    }
    // Payload with a single string; the key varies by message, such as "u" for a player and "type"
    // for a variation.
    static realtime::DataObject Named(const std::string& key, const std::string& name) {
        realtime::DataObject p;
        p.PutUtfString(key, name);
        return p;
    }
    // The key "f" holds the player who asks and "t" the one who is asked.
    static realtime::DataObject SideShow(const std::string& from, const std::string& to) {
        realtime::DataObject p;
        p.PutUtfString("f", from);
        p.PutUtfString("t", to);
        return p;
    }
};

TEST_F(TableChoicesTest, TheDealersBadgeMovesToTheNewDealer) {
    Table* table = SeatedTable();
    Deliver("T1", "d", Named("u", "arun"));
    EXPECT_TRUE(SeatOf(table, "arun")->dealerIcon->gameObject()->activeSelf());
    Deliver("T1", "d", Named("u", "meena"));
    // No message takes the badge away from arun; naming meena has to switch the old one off as
    // well.
    EXPECT_FALSE(SeatOf(table, "arun")->dealerIcon->gameObject()->activeSelf());
    EXPECT_TRUE(SeatOf(table, "meena")->dealerIcon->gameObject()->activeSelf());
}

TEST_F(TableChoicesTest, TheAskedPlayerAnswersASideShowAndOthersSeeItsOutcome) {
    Table* table = SeatedTable();
    GameManager& game = Game(table);
    Deliver("T1", "ss", SideShow("arun", kMe));
    ASSERT_TRUE(game.sideShowPanel->activeSelf());
    EXPECT_EQ(game.sideShowPanelText->text, "SIDE SHOW from arun to ravi");
    // The asked player gets a choice, so the accept button shows and the plain OK button does not.
    EXPECT_TRUE(game.sideShowAccept->gameObject()->activeSelf());
    EXPECT_FALSE(game.sideShowOk->gameObject()->activeSelf());
    ASSERT_TRUE(Click(game.sideShowAccept->gameObject()));
    ASSERT_TRUE(WaitForRequests("ssa", 1));
    // Accepting and refusing share the request "ssa"; the flag "ia" tells them apart and is true
    // for accepting.
    EXPECT_TRUE(Received("ssa")[0].GetBool("ia"));
    EXPECT_FALSE(game.sideShowPanel->activeSelf());
    // The asked player's own client shows nothing of the refusal.
    Deliver("T1", "ssr", Named("u", kMe));
    EXPECT_FALSE(game.sideShowMsgPanel->activeSelf());

    // Between two others: a notice for a second, then the refusal's notice.
    Deliver("T1", "ss", SideShow("meena", "arun"));
    EXPECT_FALSE(game.sideShowPanel->activeSelf());
    EXPECT_TRUE(game.sideShowMsgPanel->activeSelf());
    // Just past the notice's one second, so the next check of its text can only be met by the
    // refusal.
    AdvanceSeconds(1.1);
    EXPECT_FALSE(game.sideShowMsgPanel->activeSelf());
    Deliver("T1", "ssr", Named("u", "arun"));
    // The refusal names only arun, so the asker meena in this text has to come from the side show
    // message delivered before it.
    EXPECT_EQ(game.sideShowMsgPanelText->text, "SIDE SHOW from meena to arun is REJECTED");
    // Its decision concerns the two of them only.
    realtime::DataObject decided;
    decided.PutUtfString("u", "meena");
    decided.PutUtfString("f", "arun");
    Deliver("T1", "ssw", decided);
    // The onlooker's client must not mark arun as folded, although the decision names him.
    EXPECT_FALSE(SeatOf(table, "arun")->isFold());
}

TEST_F(TableChoicesTest, TheChooserPicksTheVariationAndEveryoneSeesIt) {
    Table* table = SeatedTable();
    GameManager& game = Game(table);
    realtime::DataObject status;
    status.PutUtfString("username", "arun");
    // The same payload is reused below with another name and counter: while arun chooses, the
    // local player sees only the waiting panel; once his own name comes, he gets the selection
    // with the counter as its timer.
    status.PutInt("counter", 9);
    Deliver("T1", "VariationStatus", status);
    EXPECT_TRUE(game.variationWaitPanel->activeSelf());
    EXPECT_FALSE(game.variationSelectionPanel->activeSelf());
    status.PutUtfString("username", kMe);
    status.PutInt("counter", 8);
    Deliver("T1", "VariationStatus", status);
    ASSERT_TRUE(game.variationSelectionPanel->activeSelf());
    EXPECT_EQ(game.variationTimerText[0]->text, "8");
    ASSERT_TRUE(Press(table, "VariationSelection/Box/Muflis"));
    ASSERT_TRUE(WaitForRequests("OnVariationSelected", 1));
    EXPECT_EQ(Received("OnVariationSelected")[0].GetUtfString("type"), "Muflis");
    // The selection closes on the pick itself, before the server has announced the variation to
    // the table.
    EXPECT_FALSE(game.variationSelectionPanel->activeSelf());
    Deliver("T1", "SelectedVariation", Named("type", "Muflis"));
    EXPECT_EQ(game.variationText->text, "Muflis");
    EXPECT_FALSE(game.variationWaitPanel->activeSelf());
}

TEST_F(TableChoicesTest, TheTopUpAsksTheBalanceAndSendsTheChosenChips) {
    Table* table = SeatedTable();
    GameManager& game = Game(table);
    ASSERT_TRUE(Press(table, "TopBar/SeatedControls/TopUpButton"));
    ASSERT_TRUE(WaitForRequests("GetBalance", 1));
    // Buying in and topping up share the balance request, and false marks this one as a top-up.
    // The answer carries the matching flag "isBuy", which decides that the top-up panel opens and
    // the buy-in panel stays shut.
    EXPECT_FALSE(Received("GetBalance")[0].GetBool("isBuyIn"));
    realtime::DataObject balance;
    balance.PutBool("isBuy", false);
    balance.PutDouble("balance", 700);
    Deliver("T1", "PlayerBalance", balance);
    ASSERT_TRUE(game.topUpObject->activeSelf());
    EXPECT_FALSE(game.buyInObject->activeSelf());
    // The limit shown is 900 while the balance delivered is 700, so this text is not simply the
    // balance.
    EXPECT_EQ(game.topUpMaxBuyInText->text, "Max Buy-In: 900");
    game.topUpSlider->value(250);
    ASSERT_TRUE(Press(table, "TopUpPopUp/Box/ConfirmButton"));
    ASSERT_TRUE(WaitForRequests("TopUp", 1));
    EXPECT_EQ(Received("TopUp")[0].GetInt("buyIn"), 250);
    realtime::DataObject done;
    // The panel is checked to be closed only after the server's success answer, not right after
    // the confirm button.
    done.PutBool("status", true);
    done.PutUtfString("message", "");
    Deliver("T1", "TopUp", done);
    EXPECT_FALSE(game.topUpObject->activeSelf());
}

TEST_F(TableChoicesTest, OnlyTheClubsManagerMayAskToRemoveTheTable) {
    // Set before the table is opened, so that the remove button's state can follow from it. The
    // name is shared static state, which is why the second half changes it and opens a new table
    // instead of looking at T1 again.
    MyInfo::clubCreator = kMe;
    Table* table = SeatedTable();
    engine::GameObject* remove = Find(table, "TopBar/RemoveButton");
    ASSERT_TRUE(remove->activeSelf());
    ASSERT_TRUE(Click(remove));
    // The first click only leads to a confirmation; the request is expected after this second
    // press.
    ASSERT_TRUE(Press(table, "RemoveConfirm/Box/ConfirmButton"));
    EXPECT_TRUE(WaitForRequests("RemoveRoom", 1));

    MyInfo::clubCreator = "asha";
    Table* other = OpenTable("T2");
    EXPECT_FALSE(Find(other, "TopBar/RemoveButton")->activeSelf());
}

} // namespace
} // namespace client
