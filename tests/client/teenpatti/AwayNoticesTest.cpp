// What a table shows about absences: the player's own return with what happened while he was
// away, the hand a server restart called off, and other players going away and coming back;
// each only at the table of its room.
#include "client/scenes/gameplay/AwayNotices.h"

#include "TableFixture.h"
#include "client/services/Localization.h"
#include "client/teenpatti/BettingPanel.h"
#include "client/teenpatti/GameManager.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// The helpers take the table to look at, so a notice in one open view can be told from a notice in
// another.
class AwayNoticesTest : public TableFixture {
protected:
    // Active in the hierarchy, not just itself, so a popup under a hidden parent does not count as
    // shown.
    static bool Shown(Table* table) {
        engine::GameObject* popup = Find(table, "AwayNotice");
        return popup && popup->activeInHierarchy();
    }
    // A missing text object or label gives "", which fails the comparison in the test instead of
    // crashing it.
    static std::string Text(Table* table) {
        engine::GameObject* text = Find(table, "AwayNotice/Box/Text");
        auto* label = text ? text->GetComponent<engine::Label>() : nullptr;
        return label ? label->text : "";
    }
    // The absence is fixed at 34 seconds, which the expected texts repeat. A negative net is a
    // loss and a positive one a gain.
    static realtime::DataObject Report(int hands, double net, double chips, bool inHand) {
        realtime::DataObject report;
        report.PutInt("hands", hands);
        report.PutDouble("net", net);
        report.PutInt("seconds", 34);
        report.PutDouble("chips", chips);
        report.PutBool("inHand", inHand);
        return report;
    }
};

TEST_F(AwayNoticesTest, TheReturnSaysWhatHappenedWhileHeWasAwayAtItsTableOnly) {
    struct Case {
        realtime::DataObject report;
        const char* expected;
    };
    // The rows cover a loss, a gain and neither. Whole amounts appear without decimals and others
    // with two: -20 reads "lost 20", 35.5 reads "won 35.50". The closing sentence about the hand
    // in play comes only with inHand.
    const std::vector<Case> cases = {
        {Report(2, -20, 180, true),
         "While you were away for 34 s, 2 hands were played: you lost 20 chips. You have 180 "
         "chips at the table. You are in the hand in play, your cards are back."},
        {Report(1, 35.5, 235.5, false),
         "While you were away for 34 s, 1 hands were played: you won 35.50 chips. You have "
         "235.50 chips at the table."},
        {Report(0, 0, 200, false),
         "While you were away for 34 s, 0 hands were played: you neither won nor lost. You "
         "have 200 chips at the table."},
    };
    Table* first = OpenTable("T1");
    Table* second = OpenTable("T2");
    for (const auto& c : cases) {
        Deliver("T2", "AwayReport", c.report);
        EXPECT_TRUE(Shown(second));
        EXPECT_EQ(Text(second), c.expected);
        EXPECT_FALSE(Shown(first));
        // Closing the popup in each round means that the next round's report has to open it again.
        ASSERT_TRUE(Press(second, "AwayNotice/Box/Close"));
        EXPECT_FALSE(Shown(second));
    }
}

TEST_F(AwayNoticesTest, TheHandARestartCalledOffAndOthersComingAndGoingAreTold) {
    Table* table = OpenTable("T1");
    Deliver("T1", "i", Info({"arun", kMe, "meena", ""}, true));
    Deliver("T1", "ts", Turn(kMe, 20, 40));
    // The panel has to be open first, or its being closed after the interruption would show
    // nothing.
    ASSERT_TRUE(Game(table).bettingPanel->gameObject()->activeSelf());
    realtime::DataObject interrupted;
    interrupted.PutDouble("chips", 200);
    interrupted.PutUtfString("message", "The server restarted ...");
    Deliver("T1", "HandInterrupted", interrupted);
    EXPECT_TRUE(Shown(table));
    // The notice is the client's own localized text with the chip count filled in; the message
    // sent along in the event is not what appears.
    EXPECT_EQ(Text(table), Localization::GetString("hand_interrupted", {"200"}));
    EXPECT_FALSE(Game(table).bettingPanel->gameObject()->activeSelf())
        << "the called-off hand leaves the view";

    Toast::msgs.clear();
    realtime::DataObject away;
    away.PutUtfString("user", "meena");
    away.PutBool("away", true);
    away.PutInt("seconds", 60);
    Deliver("T1", "PlayerAway", away);
    // The same object is sent again with only the flag turned, so "seconds" is still 60, but the
    // return notice does not mention it.
    away.PutBool("away", false);
    Deliver("T1", "PlayerAway", away);
    ASSERT_EQ(Toast::msgs.size(), 2u);
    EXPECT_EQ(Toast::msgs[0], "meena is away, his seat is kept for 60 s");
    EXPECT_EQ(Toast::msgs[1], "meena is back");
}

} // namespace
} // namespace client
