/*
 * Drives the counter panel against scripted answers: members are listed, ticked, and sent chips or
 * have chips claimed back. A successful transfer makes the panel ask for the member list again,
 * close its sub-panel, drop the ticks and pass the new balance to the club header. The tests
 * follow that chain by counting member-list requests, where the one made in SetUp is the first.
 * Scripts are set before the action that triggers them, since a request without one goes
 * unanswered.
 */
#include "client/clubs/Counter.h"

#include "ClubsFixture.h"
#include "client/clubs/ClubsCommands.h"
#include "client/lobby/ClubDetail.h"
#include "client/session/MyInfo.h"
#include "client/ui/ListContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

// Builds two parallel arrays, where data[i] is the JSON text for users[i]. The pair {"asha", 10}
// puts "asha" in users and an object with playerClubAmount 10 and fee 1 at the same index in data.
realtime::DataObject Members(const std::vector<std::pair<std::string, double>>& members) {
    std::vector<std::string> users;
    std::vector<std::string> data;
    for (const auto& [name, chips] : members) {
        users.push_back(name);
        data.push_back(nlohmann::json{{"playerClubAmount", chips}, {"fee", 1}}.dump());
    }
    realtime::DataObject answer;
    answer.PutUtfStringArray("users", std::move(users));
    answer.PutUtfStringArray("data", std::move(data));
    return answer;
}

// An absent status or an empty club detail leaves its key out altogether, so tests can send
// answers that lack them.
realtime::DataObject Transferred(std::optional<bool> status, const std::string& clubDetail) {
    realtime::DataObject answer;
    if (status)
        answer.PutBool("status", *status);
    if (!clubDetail.empty())
        answer.PutUtfString("clubDetail", clubDetail);
    return answer;
}

// Each test starts with asha on 10 chips and vikram on 0, both unticked, beside a header that
// shows 2500 for club C1.
class CounterTest : public ClubsFixture {
protected:
    void SetUp() override {
        // Runs first because it signs the player in and builds the overlays that the panel's
        // loader and warnings use.
        ClubsFixture::SetUp();
        engine::GameObject* root = Root("Counter");
        counter = root->AddComponent<Counter>();
        counter->tradeParent = List(root, "Members");
        counter->totalMemberText = Add<engine::Label>(root, "Total");
        counter->sendAmountField = Add<engine::InputField>(root, "SendAmount");
        counter->claimAmountField = Add<engine::InputField>(root, "ClaimAmount");
        counter->sendOutObj = engine::GameObject::Create("SendOut", root);
        counter->claimbackObj = engine::GameObject::Create("ClaimBack", root);
        counter->tradeRow = engine::Template<TradeItemList>("Member", [](engine::GameObject& row) {
            auto* item = row.AddComponent<TradeItemList>();
            item->toggle = Add<engine::Toggle>(&row, "Tick");
            item->usernameText = Add<engine::Label>(&row, "Name");
            item->referralText = Add<engine::Label>(&row, "Referral");
            item->clubAmountText = Add<engine::Label>(&row, "Chips");
        });
        // The selected club's header, as the lobby shows it.
        engine::GameObject* headerObject = Root("ClubDetail");
        header = headerObject->AddComponent<ClubDetail>();
        header->clubAmountText = {Add<engine::Label>(headerObject, "Amount")};
        // The same id as in the scripted transfer answers, so that their balance concerns the club
        // this header shows.
        header->clubId("C1");
        header->clubAmount(2500);
        headerObject->SetActive(true);
        // Activated last, when the panel's fields and the header are both in place.
        root->SetActive(true);
        AnswerWith(clubs_commands::kGetClubMemberDetail, Members({{"asha", 10}, {"vikram", 0}}));
        ListMembers(1);
    }

    // The argument is the total number of list requests since the test began, not how many more to
    // expect. The equality also fails if the panel asks more often than that.
    void ListMembers(std::size_t requests) {
        counter->GetClubMemberDetail();
        ASSERT_TRUE(WaitForRequests(clubs_commands::kGetClubMemberDetail, requests));
        ASSERT_TRUE(WaitUntil([&] {
            return Received(clubs_commands::kGetClubMemberDetail).size() == requests &&
                   counter->totalMemberText->text != "";
        }));
        // Lets the answer's remaining effects finish before a test touches the rows.
        Settle();
    }

    // Returns null when the member is not listed, which the tests also use to see that a row has
    // gone.
    TradeItemList* Row(const std::string& name) {
        return ListContainer::Find<TradeItemList>(
            counter->tradeParent.get(),
            [&](const TradeItemList& row) { return row.username() == name; });
    }

    // The click flips the toggle, so the flag states the result expected and doesn't choose it.
    // Passing true for a member already ticked fails.
    void Tick(const std::string& name, bool on) {
        TradeItemList* row = Row(name);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(Click(row->toggle->gameObject()));
        ASSERT_EQ(row->toggle->isOn(), on);
    }

    Counter* counter = nullptr;
    ClubDetail* header = nullptr;
};

TEST_F(CounterTest, MemberListShowsEachMembersClubChipsUnticked) {
    EXPECT_EQ(Received(clubs_commands::kGetClubMemberDetail).at(0).GetUtfString("clubId"), "C1");
    EXPECT_EQ(counter->totalMemberText->text, "Member : 2");
    ASSERT_NE(Row("asha"), nullptr);
    EXPECT_EQ(Row("asha")->clubAmountText->text, "10");
    // The scripted data holds no referral, so the label shows its prefix alone.
    EXPECT_EQ(Row("asha")->referralText->text, "Referal: ");
    EXPECT_FALSE(Row("asha")->toggle->isOn());
    EXPECT_TRUE(Row("asha")->gameObject()->activeSelf());
}

// Two refusals in turn: a good amount with nobody ticked, then a ticked member with an amount that
// is not a number.
TEST_F(CounterTest, SendOutWithoutATickOrANumberSendsNothing) {
    counter->sendAmountField->text("500");
    counter->OnSendOut();
    Tick("asha", true);
    counter->sendAmountField->text("five hundred");
    counter->OnSendOut();
    EXPECT_EQ(WarningShown(), "Enter the amount as a number");
    // Gives a request sent by mistake time to reach the server, or the check for none could pass
    // too early.
    Settle();
    EXPECT_TRUE(Received(clubs_commands::kSendOut).empty());
}

TEST_F(CounterTest, TickedMembersAreSentInTheOrderTheyWereTicked) {
    Tick("vikram", true);
    Tick("asha", true);
    // Unticking takes vikram out and leaves asha alone; ticking him again appends him, so the
    // order becomes asha, vikram.
    Tick("vikram", false);
    Tick("vikram", true);
    counter->claimAmountField->text("25.5");
    counter->OnClaimBack();
    ASSERT_TRUE(WaitForRequests(clubs_commands::kClaimBack, 1));
    const realtime::DataObject sent = Received(clubs_commands::kClaimBack).at(0);
    EXPECT_EQ(sent.GetUtfStringArray("users"), (std::vector<std::string>{"asha", "vikram"}));
    EXPECT_EQ(sent.GetDouble("amount"), 25.5);
    EXPECT_EQ(sent.GetUtfString("clubId"), "C1");
}

// Runs the same steps for sending out and claiming back, on one panel and one header.
TEST_F(CounterTest, TransferAnswerRefreshesTheMembersAndTellsTheHeaderTheNewBalance) {
    struct Case {
        const char* command;
        std::optional<bool> status;
    };
    // The claim-back answer may come without "status".
    const Case cases[] = {{clubs_commands::kSendOut, true}, {clubs_commands::kClaimBack, {}}};
    // SetUp has already made one list request, so the rounds wait for the second and the third.
    std::size_t lists = 1;
    double balance = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // One side is made a string so that the text is compared and not two pointers.
        const bool sendOut = c.command == std::string(clubs_commands::kSendOut);
        engine::GameObject* panel = (sendOut ? counter->sendOutObj : counter->claimbackObj).get();
        panel->SetActive(true);
        // Each round announces another balance, 2100 and then 2200, so the header can't pass on
        // the value left by the round before.
        balance += 100;
        AnswerWith(c.command,
                   Transferred(c.status,
                               nlohmann::json{{"ClubId", "C1"}, {"clubAmount", balance}}.dump()));
        // asha goes from 10 to 60 in the new list, which shows that the rows were filled from the
        // second answer.
        AnswerWith(clubs_commands::kGetClubMemberDetail, Members({{"asha", 60}, {"vikram", 0}}));
        Tick("asha", true);
        (sendOut ? counter->sendAmountField : counter->claimAmountField)->text("50");
        sendOut ? counter->OnSendOut() : counter->OnClaimBack();
        ASSERT_TRUE(WaitForRequests(clubs_commands::kGetClubMemberDetail, ++lists));
        ASSERT_TRUE(WaitUntil([&] { return Row("asha")->clubAmountText->text == "60"; }));
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(counter->playername.empty());
        EXPECT_FALSE(Row("asha")->toggle->isOn());
        EXPECT_EQ(header->clubAmountText[0]->text, std::to_string(static_cast<int>(balance)));
        // The header's labels only: the balance itself waits for the next club details.
        EXPECT_EQ(MyInfo::clubBalance, 2500);
        // Puts the row back to 10, or the next round's wait for 60 would be met before its list
        // arrives.
        Row("asha")->clubAmount(10);
    }
}

// A refusal leaves everything ready for another try: the panel is open, the tick is kept, the
// balance is unchanged and no new member list is requested.
TEST_F(CounterTest, RefusedSendOutKeepsThePanelAndTheTicksAndSaysWhy) {
    counter->sendOutObj->SetActive(true);
    AnswerWith(clubs_commands::kSendOut, Status(false, "Club Balance is low!"));
    Tick("asha", true);
    counter->sendAmountField->text("99999");
    counter->OnSendOut();
    ASSERT_TRUE(WaitUntil([&] { return !WarningShown().empty(); }));
    EXPECT_EQ(WarningShown(), "Club Balance is low!");
    EXPECT_TRUE(counter->sendOutObj->activeSelf());
    EXPECT_EQ(counter->playername, (std::vector<std::string>{"asha"}));
    EXPECT_EQ(Received(clubs_commands::kGetClubMemberDetail).size(), 1u);
    EXPECT_EQ(header->clubAmountText[0]->text, "2500");
}

// The status is true but the club detail can't be parsed. The transfer still counts as done, so
// the panel closes and the list is fetched, while the header keeps 2500.
TEST_F(CounterTest, AnswerWithoutAReadableBalanceRefreshesButAnnouncesNothing) {
    counter->claimbackObj->SetActive(true);
    AnswerWith(clubs_commands::kClaimBack, Transferred(true, "not json"));
    Tick("vikram", true);
    counter->claimAmountField->text("5");
    counter->OnClaimBack();
    ASSERT_TRUE(WaitForRequests(clubs_commands::kGetClubMemberDetail, 2));
    ASSERT_TRUE(WaitUntil([&] { return !counter->claimbackObj->activeSelf(); }));
    EXPECT_EQ(header->clubAmountText[0]->text, "2500");
}

TEST_F(CounterTest, MemberNoLongerListedLosesHisRow) {
    AnswerWith(clubs_commands::kGetClubMemberDetail, Members({{"vikram", 3}}));
    counter->GetClubMemberDetail();
    // The row's disappearance shows that the new list has been applied, so the checks after it
    // need no wait of their own.
    ASSERT_TRUE(WaitUntil([&] { return Row("asha") == nullptr; }));
    EXPECT_EQ(Row("vikram")->clubAmountText->text, "3");
    // Removing rows leaves the list's fixed first child in place.
    EXPECT_EQ(counter->tradeParent->GetChild(0)->name, "MembersHeader");
    EXPECT_EQ(counter->totalMemberText->text, "Member : 1");
}

} // namespace
} // namespace client
