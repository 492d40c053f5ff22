// The table's live results, its rules, the seat's time bank and the queue of tables waiting for
// the player, in the real "Gameplay" scene on the reference server's tables with bots.
#include "TableLiveFixture.h"
#include "client/rewards/DayCountdown.h"
#include "client/teenpatti/ExtensionCountdown.h"
#include "client/teenpatti/LiveTableTexts.h"
#include "client/teenpatti/RealTimeResult.h"
#include "client/teenpatti/RealTimeResultItem.h"
#include "client/teenpatti/TableQueue.h"
#include "client/teenpatti/TableQueueControl.h"
#include "client/teenpatti/TableRules.h"
#include "client/teenpatti/TableToggle.h"
#include "client/ui/ListContainer.h"
#include "engine/core/Time.h"
#include "engine/device/AudioClipLibrary.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingAudioOutput.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

namespace client {
namespace {

namespace texts = live_table_texts;

// Two clocks drive these tests: Pass moves the tables' time at the server, while AdvanceSeconds
// moves the time a label counts down by. A remaining time sent by the server falls with the first,
// the text running on from it with the second, so keep them apart when changing a number.
class TableReportsLiveTest : public TableLiveFixture {
protected:
    void SetUp() override {
        TableLiveFixture::SetUp();
        SignInMe();
        SignInOpponent();
        club = MakeClub();
        // A known position, so that no seat is refused for want of one; a table restricted by
        // location turns away a player whose coordinates are both zero.
        MyInfo::longitude = 77.59;
        MyInfo::latitude = 12.97;
    }

    // A club table with one bot seat in `room`, as `adjust` changes it.
    void
    OpenBotTable(const std::string& room, std::int64_t tableId,
                 const std::function<void(server::rooms::teenpatti::TableSetup&)>& adjust = {}) {
        OpenTable(room, tableId, [&](server::rooms::teenpatti::TableSetup& setup) {
            // Set before adjust runs, so that a test's own changes have the last word, even over
            // the number of bots.
            setup.botSeats = 1;
            if (adjust)
                adjust(setup);
        });
    }

    // Opens the panel its button opens; the component once it has the server's answer.
    template <class Panel> Panel* Open(Table* table, const char* button, const char* panel) {
        // EXPECT is used because a function returning a value cannot hold an ASSERT. The call
        // comes back right after the click, so a test that reads the answer must first wait on
        // rules() or last().
        EXPECT_TRUE(Click(table->gameObject()->FindChild(button)));
        engine::GameObject* object = table->gameObject()->FindChild(panel);
        EXPECT_TRUE(object && object->activeSelf()) << panel;
        return object ? object->GetComponent<Panel>() : nullptr;
    }

    static std::string Text(Table* table, const char* path) {
        engine::GameObject* object = table->gameObject()->FindChild(path);
        return object ? object->GetComponent<engine::Label>()->text : "<none>";
    }

    // Passes the tables' time a second at a time until the local player's turn runs at `room`.
    bool UntilMyTurn(const std::string& room) {
        // Passes at most 40 seconds of table time. Positions in the queue count from 1, and 0
        // means that the room is not waiting for the player.
        for (int second = 0; second < 40; ++second) {
            if (TableQueue::PositionOf(room) > 0)
                return true;
            Pass(1);
            // The condition is never true, so this waits out its 60 ms, in which the server's
            // messages about the second just passed can arrive. Without it the loop could run
            // ahead of the client.
            Wait([] { return false; }, 60ms);
        }
        // Catches a turn that begins in the fortieth second, after the loop's last look.
        return TableQueue::PositionOf(room) > 0;
    }
};

TEST_F(TableReportsLiveTest, TheRulesPanelShowsTheTablesSettingsAsTheServerReportsThem) {
    OpenBotTable(kRoom, kTable, [](server::rooms::teenpatti::TableSetup& setup) {
        setup.settings.maxPot = 400;
        setup.settings.turnSeconds = 20;
        setup.settings.timeBankSeconds = 30;
    });
    Table* table = EnterTable(kRoom);
    ASSERT_NE(table, nullptr);
    auto* rules = Open<TableRules>(table, "RulesButton", "RulesPanel");
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(Wait([&] { return rules->rules().has_value(); }));
    // Pot limit, turn time and time bank are the values set above; the other rows, such as the
    // boot of 10 and the 4 blinds, follow from the setup the table is opened with and change along
    // with it. Worded rows go through Localization, so rewording a text does not fail the test.
    const std::pair<const char*, std::string> shown[] = {
        {"RulesPanel/Boot", "10"},
        {"RulesPanel/BlindStake", Localization::GetString(texts::kBlindStakes, {"40"})},
        {"RulesPanel/SeenStake", Localization::GetString(texts::kSeenStakes, {"80"})},
        {"RulesPanel/MaxChaal", "40"},
        {"RulesPanel/MaxPot", "400"},
        {"RulesPanel/Blinds", "4"},
        {"RulesPanel/RunOrder", Localization::GetString(texts::kA23Second)},
        {"RulesPanel/SideShow",
         Localization::GetString(std::string(texts::kSideShowPrefix) + "SeenNeighbourTieLoses")},
        {"RulesPanel/Variation", Localization::GetString("table_variation_None")},
        {"RulesPanel/TurnTime", Localization::GetString(texts::kSeconds, {"20"})},
        {"RulesPanel/TimeBank", Localization::GetString(texts::kSeconds, {"30"})},
    };
    for (const auto& [path, text] : shown)
        EXPECT_EQ(Text(table, path), text) << path;
}

TEST_F(TableReportsLiveTest, LiveResultsShowTheSeatsAndASecondAnswerReplacesTheFirstCount) {
    OpenBotTable(kRoom, kTable, [](server::rooms::teenpatti::TableSetup& setup) {
        setup.closesAfterSeconds = 150;
    });
    Table* table = EnterTable(kRoom);
    ASSERT_NE(table, nullptr);
    BuyIn(table, 0, 500);
    auto* results = Open<RealTimeResult>(table, "ResultsButton", "ResultsPanel");
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(Wait([&] { return results->last().has_value(); }));
    const auto rows = ListContainer::Rows<RealTimeResultItem>(results->realTimeParent.get());
    // One row for the local player, who has just bought in for 500, and one for the table's single
    // bot with its 100; the rows are checked in that order.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->username(), kMe);
    EXPECT_EQ(rows[0]->buyIn(), "500.00");
    EXPECT_EQ(rows[1]->username(), "Bot Meera");
    EXPECT_EQ(rows[1]->buyIn(), "100.00");
    // The test has passed no table time yet, so the whole 150 seconds are left.
    EXPECT_EQ(results->last()->remainingSeconds, 150);

    // Half a minute of the table's time later, the refreshed answer's count alone runs.
    Pass(30);
    ASSERT_TRUE(Click(table->gameObject()->FindChild("ResultsPanel/RefreshButton")));
    // The first answer is still in last(), so waiting for a value alone would succeed at once. 150
    // - 30 = 120 tells the second answer from the first.
    ASSERT_TRUE(Wait([&] { return results->last() && results->last()->remainingSeconds == 120; }));
    // Half a second more than the whole seconds read: the frame the answer came in is in it.
    AdvanceSeconds(10.5);
    // 120 - 10.5 = 109.5 is shown as 109, with half a second of room on either side. If the count
    // from the first answer still ran as well, it would write a much higher number to the same
    // label.
    EXPECT_EQ(Text(table, "ResultsPanel/Extension"),
              Localization::GetString(texts::kExtension, {DayCountdown::Format(109)}));
}

TEST_F(TableReportsLiveTest, AnAnswerIsShownOnlyAtItsOwnTableAndATableWithoutAnEndCountsNothing) {
    OpenBotTable(kRoom, kTable, [](server::rooms::teenpatti::TableSetup& setup) {
        setup.closesAfterSeconds = 600;
    });
    // This table is given no closing time, so its answer carries a remaining time of 0 and its
    // label shows the text for no extension.
    OpenBotTable("Holi Table", 2);
    Table* timed = EnterTable(kRoom);
    Table* endless = EnterTable("Holi Table");
    ASSERT_TRUE(timed && endless);
    auto* endlessResults = Open<RealTimeResult>(endless, "ResultsButton", "ResultsPanel");
    ASSERT_TRUE(Wait([&] { return endlessResults->last().has_value(); }));
    // Asked for after the endless table's panel is open and filled, so that an answer delivered to
    // the wrong table would overwrite what is checked there.
    auto* timedResults = Open<RealTimeResult>(timed, "ResultsButton", "ResultsPanel");
    ASSERT_TRUE(Wait([&] { return timedResults->last().has_value(); }));
    AdvanceSeconds(5.5);
    EXPECT_EQ(endlessResults->last()->remainingTime, 0) << "the other table's answer reached it";
    EXPECT_EQ(Text(endless, "ResultsPanel/Extension"),
              Localization::GetString(texts::kExtension, {texts::kNoExtension}));
    // 600 - 5.5 = 594.5, shown as 594.
    EXPECT_EQ(Text(timed, "ResultsPanel/Extension"),
              Localization::GetString(texts::kExtension, {DayCountdown::Format(594)}));
}

TEST_F(TableReportsLiveTest, TheSeatShowsItsTimeBankWhileItRuns) {
    OpenBotTable(kRoom, kTable, [](server::rooms::teenpatti::TableSetup& setup) {
        setup.settings.timeBankSeconds = 30;
    });
    Table* table = EnterTable(kRoom);
    ASSERT_NE(table, nullptr);
    BuyIn(table, 0, 500);
    ASSERT_TRUE(UntilMyTurn(kRoom));
    Player* me = SeatOf(table, kMe);
    ASSERT_NE(me, nullptr);
    EXPECT_FALSE(me->timeBankObject->activeSelf());
    // Uses up the turn's own 15 seconds, after which the bank takes over.
    Pass(15);
    ASSERT_TRUE(Wait([&] { return me->timeBankObject->activeSelf(); }));
    // No table time is passed after the bank starts, so all of its 30 seconds are still there.
    EXPECT_EQ(me->turnText->text, "30");
    EXPECT_FLOAT_EQ(me->turnImage->fillAmount(), 1.0f) << "the bank fills the ring again";
    // Runs the bank out without an action from the player, which folds his hand.
    Pass(30);
    ASSERT_TRUE(Wait([&] { return !me->timeBankObject->activeSelf(); })) << "packed at its end";
    EXPECT_TRUE(me->isFold());
}

TEST_F(TableReportsLiveTest, TablesWaitingForThePlayerQueueByTimeLeftAndTabJumpsToTheMostUrgent) {
    // Each table's sound reaches a recorder.
    auto recorder = std::make_shared<engine::RecordingAudioOutput>(
        [] { return engine::Time::realtimeSinceStartup(); });
    // In place before the first table opens, so that a sound from any turn is recorded; the later
    // check that none was played depends on it.
    engine::Device::SetAudio(recorder);
    // Registered under the key that belongs to the queue's control, while the clip's own name
    // "turn" is what the last check looks for.
    engine::AudioClipLibrary::Register(
        TableQueueControl::kSound,
        std::make_shared<const engine::AudioClip>("turn", 1000, 1, std::vector<float>(300, 0.1f)));
    const std::vector<std::string> rooms = {kRoom, "Holi Table", "Onam Table"};
    for (std::size_t k = 0; k < rooms.size(); ++k)
        OpenBotTable(rooms[k], std::int64_t(k) + 1,
                     [](server::rooms::teenpatti::TableSetup& setup) {
                         // Time passes at the earlier tables too while he waits for his turn at
                         // the later ones; the bank keeps those first turns from running out
                         // before the queue is checked.
                         setup.settings.timeBankSeconds = 30;
                     });
    // He sits at each table in turn and waits there: the first one has the least time left.
    for (const std::string& room : rooms) {
        Table* table = EnterTable(room);
        ASSERT_NE(table, nullptr);
        BuyIn(table, 0, 300);
        ASSERT_TRUE(UntilMyTurn(room)) << room;
        // Puts at least two seconds between one turn's start and the next, so the order by time
        // left is never a tie.
        Pass(2);
    }
    ASSERT_TRUE(Wait([&] { return TableQueue::Order().size() == 3; }));
    EXPECT_EQ(TableQueue::Order(), rooms);
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        auto* toggle = CommonHandler::tables[rooms[k]]
                           ->GetComponent<Table>()
                           ->toggle->GetComponent<TableToggle>();
        EXPECT_TRUE(toggle->queueBadge->activeSelf()) << rooms[k];
        // The badge shows the place counted from 1: the room at index 0 reads "1".
        EXPECT_EQ(toggle->queueText->text, std::to_string(k + 1)) << rooms[k];
    }
    // The last table opened is in front; Tab brings the most urgent one there.
    auto* control = engine::GameObject::FindObjectOfType<TableQueueControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->inFront(), rooms[2]);
    EXPECT_TRUE(control->nextButton->gameObject()->activeSelf());
    engine::InputModule::KeyDown(engine::KeyCode::Tab);
    engine::InputModule::KeyUp(engine::KeyCode::Tab);
    // The key is already up again when these frames run, so the control has to act on a short
    // press.
    StepFrames(2);
    EXPECT_EQ(control->inFront(), rooms[0]);
    EXPECT_EQ(CommonHandler::tables[rooms[0]]->GetComponent<Table>()->canvas->sortingOrder,
              Table::kFrontOrder);

    // He acts there: it leaves the queue, and the button takes him to the next one.
    Table* first = CommonHandler::tables[rooms[0]]->GetComponent<Table>();
    ASSERT_TRUE(Click(first->gameObject()->FindChild("BettingPanel/Controls/PackButton")));
    // Packing ends the wait once the server has answered, hence the Wait; the two other rooms then
    // move up one place each.
    ASSERT_TRUE(Wait([&] { return TableQueue::PositionOf(rooms[0]) == 0; }));
    EXPECT_EQ(TableQueue::Order(), (std::vector<std::string>{rooms[1], rooms[2]}));
    // The most urgent room is now rooms[1], so the button must lead there although rooms[2] was
    // opened last.
    ASSERT_TRUE(Click(control->nextButton->gameObject()));
    StepFrames(1);
    EXPECT_EQ(control->inFront(), rooms[1]);

    // His next turn at the first table, now behind, calls him.
    EXPECT_TRUE(recorder->plays().empty()) << "every table so far began to wait in front";
    // Another table is in front by now, which is what makes this turn audible; the turns before it
    // began at the table he was looking at.
    ASSERT_TRUE(UntilMyTurn(rooms[0]));
    ASSERT_TRUE(Wait([&] { return !recorder->plays().empty(); }));
    EXPECT_EQ(recorder->plays().front().clip, "turn");
}

} // namespace
} // namespace client
