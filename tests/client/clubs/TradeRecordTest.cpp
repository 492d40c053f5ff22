/*
 * Checks the club's trade history, from the request through the JSON entries of the answer to the
 * labels of each row. The fixture starts with the trade panel closed, and a test asks for the
 * records, waits for the panel to open and reads the rows as joined text. The panel opening is the
 * signal that an answer came in, so it must be closed before each new question.
 */
#include "ClubsFixture.h"
#include "client/clubs/ClubTradeRecord.h"
#include "client/clubs/ClubsCommands.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

std::string Trade(const std::string& from, const std::string& to, bool sendOut, double amount,
                  const std::string& date) {
    return nlohmann::json{
        {"from", from}, {"to", to}, {"isSendOut", sendOut}, {"amount", amount}, {"date", date}}
        .dump();
}

class TradeRecordTest : public ClubsFixture {
protected:
    void SetUp() override {
        ClubsFixture::SetUp();
        engine::GameObject* root = Root("TradeRecord");
        record = root->AddComponent<ClubTradeRecord>();
        record->tradeObj = engine::GameObject::Create("TradePanel", root);
        // Starts closed, so that its opening can be waited for.
        record->tradeObj->SetActive(false);
        record->tradeRecordParent = List(record->tradeObj.get(), "Trades");
        record->tradeRow =
            engine::Template<TradeRecordItemList>("Trade", [](engine::GameObject& row) {
                auto* item = row.AddComponent<TradeRecordItemList>();
                item->fromText = Add<engine::Label>(&row, "From");
                item->toText = Add<engine::Label>(&row, "To");
                item->dateText = Add<engine::Label>(&row, "Date");
                item->amountText = Add<engine::Label>(&row, "Amount");
            });
        root->SetActive(true);
    }

    // Joins each row's labels as "from|to|amount|date" in list order, so a missing or swapped text
    // shows up in one comparison.
    std::vector<std::string> Shown() {
        std::vector<std::string> rows;
        for (auto* row : ListContainer::Rows<TradeRecordItemList>(record->tradeRecordParent.get()))
            rows.push_back(row->fromText->text + "|" + row->toText->text + "|" +
                           row->amountText->text + "|" + row->dateText->text);
        return rows;
    }

    // Asks for the records and waits until they are on screen. The argument is the total number of
    // requests since the test began. With the panel left open from before, the second wait would
    // pass at once.
    void Ask(std::size_t requests) {
        record->OnGetTrade();
        ASSERT_TRUE(WaitForRequests(clubs_commands::kTradeRecord, requests));
        ASSERT_TRUE(WaitUntil([&] { return record->tradeObj->activeSelf(); }));
        Settle();
    }

    ClubTradeRecord* record = nullptr;
};

TEST_F(TradeRecordTest, TransfersAreListedInTheServersOrderWithLocalDates) {
    // Summer and winter dates use different offsets: 03:30 UTC in July is 23:30 the day before,
    // and 16:05:09 UTC in December is 11:05.
    ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    realtime::DataObject answer;
    // The flag picks the wording: true gives "Send out to", false "Claim back from". The last
    // entry has empty names and no date, and still gets its row.
    answer.PutUtfStringArray("data", {Trade("Lotus", "asha", true, 250, "2026-07-01T03:30:00Z"),
                                      Trade("Lotus", "vikram", false, 12.5, "2026-12-24T16:05:09Z"),
                                      Trade("", "", true, 1, "")});
    AnswerWith(clubs_commands::kTradeRecord, answer);
    Ask(1);
    EXPECT_EQ(Received(clubs_commands::kTradeRecord).at(0).GetUtfString("clubId"), "C1");
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Lotus|Send out to asha|250|2026/06/30 23:30",
                           "Lotus|Claim back from vikram|12.5|2026/12/24 11:05",
                           "|Send out to |1|",
                       }));
}

TEST_F(TradeRecordTest, NewAnswerReplacesTheListAndOneWithoutDataLeavesItEmpty) {
    realtime::DataObject first;
    first.PutUtfStringArray("data", {Trade("Lotus", "asha", true, 250, "2026-07-01T03:30:00Z")});
    AnswerWith(clubs_commands::kTradeRecord, first);
    Ask(1);
    ASSERT_EQ(Shown().size(), 1u);
    // Closed by hand so that Ask can see the second answer open it again.
    record->tradeObj->SetActive(false);
    // An answer with no data array counts as an empty list, so the old row must go.
    AnswerWith(clubs_commands::kTradeRecord, realtime::DataObject{});
    Ask(2);
    EXPECT_TRUE(Shown().empty());
    // What remains is the list's fixed child, which is not a row.
    EXPECT_EQ(record->tradeRecordParent->childCount(), 1);
}

} // namespace
} // namespace client
