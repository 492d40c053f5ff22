// The hand history panel of a table view on the virtual clock, its answers scripted: paging one
// hand at a time and asking for older ones past the first it holds, a row's amount, colour,
// status and cards, and a record that does not read.
#include "TableFixture.h"
#include "client/services/Localization.h"
#include "client/teenpatti/HandDetail.h"
#include "client/teenpatti/Table.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

using Json = nlohmann::json;

// The helpers build the server's answer from the inside out: Player makes one player's entry,
// Record wraps the entries of a hand into JSON text, and Answer puts several such texts into the
// reply. The tests open the panel, deliver the reply themselves and read the result from the view.
class HandDetailPanelTest : public TableFixture {
protected:
    Table* Opened() {
        Table* table = OpenTable("T1");
        Deliver("T1", "i", Info({"arun", kMe, "meena", ""}));
        return table;
    }
    // Dereferences the component at once, so the table's own object must carry a HandDetail.
    static HandDetail& History(Table* table) {
        return *table->gameObject()->GetComponent<HandDetail>();
    }
    // The session id is built from the hand number, "1-6" for hand 6, so that a test can find in
    // the header which hand is shown.
    static std::string Record(int hand, const Json& players) {
        return Json{{"sessionId", "1-" + std::to_string(hand)},
                    {"hand", hand},
                    {"time", "2026-12-24 21:00:00"},
                    {"commitment", std::string(64, 'c')},
                    {"seed", std::string(64, 'd')},
                    {"playerHandDetail", players}}
            .dump();
    }
    // A winner is given twice his stake, 300 for 150 placed, and a loser 0.
    static Json Player(const std::string& name, const std::string& cards, double placed,
                       bool winner, bool packed = false) {
        return {{"username", name},
                {"isFold", packed},
                {"openCard", cards},
                {"isSeen", true},
                {"amountPlaced", placed},
                {"isWinner", winner},
                {"amountWon", winner ? 2 * placed : 0.0}};
    }
    // The hands are listed oldest first, and "more" says whether the server keeps still older
    // ones; the panel asks for another page only while it is true.
    static realtime::DataObject Answer(const std::vector<std::string>& hands, bool more) {
        realtime::DataObject answer;
        answer.PutBool("status", true);
        answer.PutUtfStringArray("data", hands);
        answer.PutBool("more", more);
        return answer;
    }
    // The header line of the hand shown.
    static std::string Header(Table* table) {
        // The header is the second child of the list. The count is checked first, so a list
        // without it gives an empty string.
        const auto* list = History(table).parent.get();
        return list->childCount() > 1 ? list->GetChild(1)->GetComponent<engine::Label>()->text
                                      : std::string();
    }
};

TEST_F(HandDetailPanelTest, ItsBoxOpensOverEveryButtonOfTheTable) {
    Table* table = Opened();
    ASSERT_TRUE(Press(table, "HandHistoryButton"));
    engine::GameObject* box = Find(table, "HandHistory");
    ASSERT_TRUE(box && box->activeSelf());
    // What the view draws after the box, over it, is only what is hidden while it is open.
    engine::GameObject* root = box->parent();
    // Later siblings are drawn over earlier ones, so the loop starts just after the box. A sibling
    // passes when it is hidden or holds no button; a plain label or picture may lie over the box.
    for (int i = box->GetSiblingIndex() + 1; i < root->childCount(); ++i) {
        const engine::GameObject* above = root->GetChild(i);
        EXPECT_TRUE(!above->activeSelf() ||
                    above->GetComponentsInChildren<engine::Button>().empty())
            << above->name << " draws its buttons over the hand history";
    }
}

TEST_F(HandDetailPanelTest, PagesOneHandAtATimeAndAsksForOlderHandsPastTheFirstItHolds) {
    Table* table = Opened();
    HandDetail& history = History(table);
    ASSERT_TRUE(Press(table, "HandHistoryButton"));
    ASSERT_TRUE(WaitForRequests("GetHandDetail", 1));
    // With no hand held yet there is nothing to page back from, so the first request carries no
    // "before".
    EXPECT_FALSE(Received("GetHandDetail")[0].ContainsKey("before"));
    EXPECT_TRUE(Find(table, "HandHistory")->activeSelf());

    const Json players = Json::array({Player("arun", ",,", 10, true)});
    std::vector<std::string> newest;
    // Hands 6 to 10, the newest last. The panel opens on the last one, which makes hand 10 number
    // 5 of 5.
    for (int hand = 6; hand <= 10; ++hand)
        newest.push_back(Record(hand, players));
    Deliver("T1", "GetHandDetail", Answer(newest, true));
    // The first step presses nothing and checks the state right after the answer. Next on the
    // newest hand stays where it is, and each Previous then goes one hand back, down to hand 6 at
    // 1/5.
    const struct {
        const char* button;
        const char* total;
        int hand;
    } steps[] = {{nullptr, "5/5", 10},         {"NextButton", "5/5", 10},
                 {"PreviousButton", "4/5", 9}, {"PreviousButton", "3/5", 8},
                 {"PreviousButton", "2/5", 7}, {"PreviousButton", "1/5", 6}};
    for (const auto& step : steps) {
        if (step.button) {
            ASSERT_TRUE(Press(table, std::string("HandHistory/Box/") + step.button));
        }
        EXPECT_EQ(history.totalText->text, step.total) << step.total;
        EXPECT_NE(Header(table).find("1-" + std::to_string(step.hand)), std::string::npos)
            << Header(table);
    }
    // Past the first hand held, with more kept on the server: the page before it.
    ASSERT_TRUE(Press(table, "HandHistory/Box/PreviousButton"));
    ASSERT_TRUE(WaitForRequests("GetHandDetail", 2));
    // The oldest hand held is 6, so the request asks for the hands before it.
    EXPECT_EQ(Received("GetHandDetail")[1].GetInt("before"), 6);
    // Hands 4 and 5 go in front of the five already held, which makes seven. The view moves one
    // hand back from 6, to hand 5, now number 2 of 7.
    Deliver("T1", "GetHandDetail", Answer({Record(4, players), Record(5, players)}, false));
    EXPECT_EQ(history.totalText->text, "2/7");
    EXPECT_NE(Header(table).find("1-5"), std::string::npos);
    ASSERT_TRUE(Press(table, "HandHistory/Box/PreviousButton"));
    // The first press reaches hand 4 at 1/7. This second one has nowhere to go: the last answer
    // said there is no more, so the position stays and no third request is sent.
    ASSERT_TRUE(Press(table, "HandHistory/Box/PreviousButton"));
    EXPECT_EQ(history.totalText->text, "1/7");
    EXPECT_NE(Header(table).find("1-4"), std::string::npos);
    EXPECT_EQ(Received("GetHandDetail").size(), 2u) << "nothing older is kept";
}

TEST_F(HandDetailPanelTest, ARowShowsItsAmountColourStatusAndTheCardsThePlayerSaw) {
    Table* table = Opened();
    ASSERT_TRUE(Press(table, "HandHistoryButton"));
    // One winner, one player who lost and one who packed, each with a different card text, so that
    // every row differs in what it has to show.
    Deliver("T1", "GetHandDetail",
            Answer({Record(3, Json::array({Player("arun", "14_1,10_3,2_4", 150, true),
                                           Player(kMe, "2_1,3_1,4_1", 20, false),
                                           Player("meena", ",,", 20, false, true)}))},
                   false));
    const auto rows = ListContainer::Rows<HandDetailItemList>(History(table).parent.get());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->usernameText->text, "arun");
    EXPECT_EQ(rows[0]->totalAmountPlacedText->text, "150.00");
    EXPECT_EQ(rows[1]->totalAmountPlacedText->text, "20.00");
    // The winner's amount has a colour of its own, while the two losing rows share one, whether
    // the player packed or not.
    EXPECT_NE(rows[0]->totalAmountPlacedText->color, rows[1]->totalAmountPlacedText->color);
    EXPECT_EQ(rows[1]->totalAmountPlacedText->color, rows[2]->totalAmountPlacedText->color);
    EXPECT_EQ(rows[0]->statusText->text, "");
    EXPECT_EQ(rows[2]->statusText->text, "Packed");
    // Collects the sprite of every child, so comparing the lists checks the number and order of
    // the cards as well as their faces.
    const auto sprites = [](HandDetailItemList* row) {
        std::vector<std::string> shown;
        for (int i = 0; i < row->parent->childCount(); ++i)
            shown.push_back(row->parent->GetChild(i)->GetComponent<engine::Image>()->sprite);
        return shown;
    };
    // The card text is split at its commas and each part names a sprite: "14_1" becomes
    // "card_14_1".
    EXPECT_EQ(sprites(rows[0]), (std::vector<std::string>{"card_14_1", "card_10_3", "card_2_4"}));
    // Two commas still separate three parts, all empty, and each empty part is drawn as a card
    // back.
    EXPECT_EQ(sprites(rows[2]), std::vector<std::string>(3, "card_back"));
}

TEST_F(HandDetailPanelTest, ARecordThatDoesNotReadIsDroppedAndCannotBeVerified) {
    Table* table = Opened();
    HandDetail& history = History(table);
    ASSERT_TRUE(Press(table, "HandHistoryButton"));
    // The card "15_1" does not read, although "14_1" does in the test above. The JSON around it is
    // well formed, so a single bad card is enough to drop the whole record.
    const Json badCard = Json::array({Player("arun", "15_1,,", 10, true)});
    // The first text fails as JSON, the second only in its content; both must end in the same way.
    for (const std::string& text : {std::string("not a record"), Record(2, badCard)}) {
        Deliver("T1", "GetHandDetail", Answer({text}, false));
        EXPECT_EQ(ListContainer::RowCount(history.parent.get()), 0) << text;
        // Verify can still be pressed with no hand listed, and has to answer that the record is
        // unreadable instead of giving a verdict.
        ASSERT_TRUE(Press(table, "HandHistory/Box/VerifyButton"));
        EXPECT_EQ(history.verdictText->text, Localization::GetString("hand_verify_unreadable"));
    }
    EXPECT_TRUE(Logged("Hand history: hand record"));
}

} // namespace
} // namespace client
