/*
 * Checks which range of days the club statistics screen asks for and how it shows the answer. The
 * fixture wires a ClubData to labels, a list and a row template; a test scripts the answer,
 * triggers a request and waits until the answer shows. The range starts today when OnGetClubData
 * is called, or on the day announced through CalendarGenerator::DateSelected, and it ends today in
 * both cases.
 */
#include "client/clubs/ClubData.h"

#include "ClubsFixture.h"
#include "client/clubs/CalendarGenerator.h"
#include "client/clubs/ClubsCommands.h"
#include "client/ui/ListContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

// The statistics travel as JSON text in the single string "data", not as nested fields of the
// answer. Every game gets the same fee and time, so the rows differ by boot amount and type alone.
realtime::DataObject Statistics(int played, double winning, double fee,
                                const std::vector<std::pair<int, std::string>>& games) {
    nlohmann::json data = {{"gamePlayed", played},
                           {"totalPlayerWinning", winning},
                           {"fee", fee},
                           {"gameData", nlohmann::json::array()}};
    for (const auto& [boot, type] : games)
        data["gameData"].push_back({{"fee", 2},
                                    {"bootAmount", boot},
                                    {"type", type},
                                    {"createdTime", "2026-03-07T10:00:00Z"}});
    realtime::DataObject answer;
    answer.PutUtfString("data", data.dump());
    return answer;
}

class ClubDataTest : public ClubsFixture {
protected:
    void SetUp() override {
        ClubsFixture::SetUp();
        // The last day of each range comes from this clock, and it stays 2026/03/07 in every time
        // zone the offset test sets.
        engine().virtualClock().SetNow({2026, 3, 7, 22, 30, 0, 0});
        engine::GameObject* root = Root("Statistics");
        data = root->AddComponent<ClubData>();
        data->gamePlayed = Add<engine::Label>(root, "Played");
        data->totalWinningText = Add<engine::Label>(root, "Winning");
        data->feeText = Add<engine::Label>(root, "Fee");
        data->dateText = Add<engine::Label>(root, "Range");
        data->gameParent = List(root, "Games");
        data->gameRow = engine::Template<ClubGameItemList>("Game", [](engine::GameObject& row) {
            auto* item = row.AddComponent<ClubGameItemList>();
            item->feeText = Add<engine::Label>(&row, "Fee");
            item->bootAmountText = Add<engine::Label>(&row, "Boot");
            item->typeText = Add<engine::Label>(&row, "Type");
            item->createdTimeText = Add<engine::Label>(&row, "Created");
        });
        // Activation comes last, once all the fields of the component are wired.
        root->SetActive(true);
    }

    // One string for each row in list order, such as "Fee: 2|Boot: 10|Classic". The created time
    // is not part of it.
    std::vector<std::string> Games() {
        std::vector<std::string> rows;
        for (auto* row : ListContainer::Rows<ClubGameItemList>(data->gameParent.get()))
            rows.push_back(row->feeText->text + "|" + row->bootAmountText->text + "|" +
                           row->typeText->text);
        return rows;
    }

    ClubData* data = nullptr;
};

TEST_F(ClubDataTest, TodaysStatisticsShowTheTotalsAndTheGames) {
    AnswerWith(clubs_commands::kClubData,
               Statistics(2, 1500.5, 30, {{10, "Classic"}, {100, "NoLimit"}}));
    data->OnGetClubData();
    EXPECT_EQ(data->dateText->text, "2026/03/07 - 2026/03/07");
    // The answer arrives later than the call, so the played count serves as the sign that it has
    // been shown; the other labels are read right after it.
    ASSERT_TRUE(WaitUntil([&] { return data->gamePlayed->text == "2"; }));
    const realtime::DataObject sent = Received(clubs_commands::kClubData).at(0);
    EXPECT_EQ(sent.GetUtfString("clubId"), "C1");
    EXPECT_EQ(sent.GetUtfString("from"), "2026/03/07");
    EXPECT_EQ(sent.GetUtfString("to"), "2026/03/07");
    EXPECT_EQ(data->totalWinningText->text, "1500.5");
    EXPECT_EQ(data->feeText->text, "30");
    EXPECT_EQ(Games(),
              (std::vector<std::string>{"Fee: 2|Boot: 10|Classic", "Fee: 2|Boot: 100|NoLimit"}));
}

// The offset is in minutes and positive east of UTC, while the zone strings follow POSIX, where
// the sign is reversed: "IST-5:30" is 5 * 60 + 30 = 330, and "EST5EDT" is -300 in February. In
// July summer time adds an hour, which makes -240.
TEST_F(ClubDataTest, EveryRequestCarriesTheDevicesOffsetFromUtcOnItsFirstDay) {
    struct Case {
        const char* zone;
        const char* firstDay;
        int utcOffset;
    };
    const std::vector<Case> cases = {
        {"IST-5:30", "2026/03/07", 330},
        {"UTC0", "2026/03/07", 0},
        {"EST5EDT,M3.2.0,M11.1.0", "2026/02/01", -300},
        // New York's summer time: the offset of the range's first day, not of today.
        {"EST5EDT,M3.2.0,M11.1.0", "2025/07/01", -240},
        {"NPT-5:45", "2026/03/07", 345},
    };
    // Requests pile up over the loop, so case i waits for i + 1 of them and reads the one at index
    // i.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].zone) + " " + cases[i].firstDay);
        ScopedTimeZone zone(cases[i].zone);
        AnswerWith(clubs_commands::kClubData, Statistics(0, 0, 0, {}));
        // Announcing a date is what picking a day in the calendar does; no calendar is needed
        // here. The zone has to be in force before this, as the request works out its offset from
        // it.
        CalendarGenerator::DateSelected.Invoke(cases[i].firstDay);
        ASSERT_TRUE(WaitForRequests(clubs_commands::kClubData, i + 1));
        const realtime::DataObject sent = Received(clubs_commands::kClubData).at(i);
        EXPECT_EQ(sent.GetUtfString("from"), cases[i].firstDay);
        EXPECT_EQ(sent.GetUtfString("to"), "2026/03/07");
        EXPECT_EQ(sent.GetInt("utcOffset"), cases[i].utcOffset);
    }
}

// The two answers carry different played counts, 2 and then 1, so waiting for "1" cannot be
// satisfied by the first answer. The rows must be replaced, not added to, which would give three.
TEST_F(ClubDataTest, NewRangeReplacesTheGamesOfTheOneBefore) {
    AnswerWith(clubs_commands::kClubData, Statistics(2, 0, 0, {{10, "Classic"}, {100, "NoLimit"}}));
    data->OnGetClubData();
    ASSERT_TRUE(WaitUntil([&] { return Games().size() == 2; }));
    AnswerWith(clubs_commands::kClubData, Statistics(1, 0, 0, {{500, "Variation"}}));
    CalendarGenerator::DateSelected.Invoke("2026/02/01");
    EXPECT_EQ(data->date, "2026/02/01");
    EXPECT_EQ(data->dateText->text, "2026/02/01 - 2026/03/07");
    ASSERT_TRUE(WaitUntil([&] { return data->gamePlayed->text == "1"; }));
    EXPECT_EQ(Received(clubs_commands::kClubData).at(1).GetUtfString("from"), "2026/02/01");
    EXPECT_EQ(Games(), (std::vector<std::string>{"Fee: 2|Boot: 500|Variation"}));
    // Clearing the old games must spare the header, which shares the parent with the rows and
    // stays its first child.
    EXPECT_EQ(data->gameParent->GetChild(0)->name, "GamesHeader");
}

// An answer without "data" changes no label that could be waited for, so the test waits for the
// request and then lets things settle before it checks that all is still empty.
TEST_F(ClubDataTest, AnswerWithoutDataShowsNothing) {
    AnswerWith(clubs_commands::kClubData, realtime::DataObject{});
    data->OnGetClubData();
    ASSERT_TRUE(WaitForRequests(clubs_commands::kClubData, 1));
    Settle();
    EXPECT_EQ(data->gamePlayed->text, "");
    EXPECT_TRUE(Games().empty());
}

} // namespace
} // namespace client
