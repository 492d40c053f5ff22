/*
 * Drives the club members screen against scripted server answers, covering its member list, its
 * join requests and the chooser for the statistic shown. Small builders make the answers in the
 * server's format, the fixture assembles the screen with row templates, and the tests call the tab
 * handlers or click buttons, wait for the request and the loader, then compare row texts. Requests
 * recorded by the fixture add up over a test, so the counts waited for are running totals. The
 * lists hold a fixed child besides their rows, which has to outlive every refresh.
 */
#include "client/clubs/MemberDetail.h"

#include "ClubsFixture.h"
#include "client/clubs/ClubsCommands.h"
#include "client/clubs/MemberTypeItemList.h"
#include "client/ui/ListContainer.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace client {
namespace {

// Gives one member's details as JSON text. Winnings are ten times the fee, so a fee of 12 comes
// with winnings of 120, and a row showing the wrong one of the two would not match.
std::string Member(int fee, const std::string& lastLogin = "") {
    return nlohmann::json{{"playerClubAmount", 100.5},
                          {"fee", fee},
                          {"winnings", fee * 10},
                          {"hands", 3},
                          {"lastLogin", lastLogin}}
        .dump();
}

// The two arrays run in parallel: the entry at a position in data describes the user at the same
// position in users, so both need the same length and order.
realtime::DataObject Members(std::vector<std::string> users, std::vector<std::string> data) {
    realtime::DataObject answer;
    answer.PutUtfStringArray("users", std::move(users));
    answer.PutUtfStringArray("data", std::move(data));
    return answer;
}

// Unlike the member answer, each request is one self-contained JSON text holding both the name and
// the referral code, all in a single array.
realtime::DataObject Requests(const std::vector<std::pair<std::string, std::string>>& requests) {
    std::vector<std::string> texts;
    for (const auto& [name, referral] : requests)
        texts.push_back(nlohmann::json{{"username", name}, {"referralCode", referral}}.dump());
    realtime::DataObject answer;
    answer.PutUtfStringArray("request", std::move(texts));
    return answer;
}

class MemberDetailTest : public ClubsFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, before its helpers are used to build the screen.
        ClubsFixture::SetUp();
        screen = Root("Members");
        engine::BuildScope scope;
        detail = screen->AddComponent<MemberDetail>();
        detail->totalMemberText = Add<engine::Label>(screen, "Total");
        detail->memberDataTypeText = Add<engine::Label>(screen, "Statistic");
        detail->memberpanel = engine::GameObject::Create("MembersTab", screen);
        detail->newMemberPanel = engine::GameObject::Create("RequestsTab", screen);
        detail->memberParent = List(detail->memberpanel.get(), "MemberList");
        detail->requestParent = List(detail->newMemberPanel.get(), "RequestList");
        detail->memberToggle = Add<engine::Toggle>(screen, "MembersToggle");
        detail->type = engine::GameObject::Create("Chooser", screen);
        // The chooser entry sits inside the panel that detail->type points to, so a click on it
        // can be checked against that panel being closed.
        chooser = Add<MemberTypeItemList>(detail->type.get(), "LastLogin");
        chooser->memberButton = Add<engine::Button>(chooser->gameObject(), "Button");
        chooser->type = MemberDataType::LastLogin;
        // Rows are made from this template, so each label a test reads has to be created here.
        detail->memberRow = engine::Template<MemberItemList>("Member", [](engine::GameObject& row) {
            auto* item = row.AddComponent<MemberItemList>();
            item->usernameText = Add<engine::Label>(&row, "Name");
            item->useridText = Add<engine::Label>(&row, "Id");
            item->dataText = Add<engine::Label>(&row, "Data");
        });
        detail->requestRow =
            engine::Template<MemberRequestItemList>("Request", [](engine::GameObject& row) {
                auto* item = row.AddComponent<MemberRequestItemList>();
                item->usernameText = Add<engine::Label>(&row, "Name");
                item->referralIdText = Add<engine::Label>(&row, "Referral");
                item->yesButton = Add<engine::Button>(&row, "Yes");
                item->noButton = Add<engine::Button>(&row, "No");
            });
        // Activation comes last, once all the panels, lists and templates above are assigned.
        screen->SetActive(true);
    }

    // Reads the rows back from their labels in list order as "name=data", for example "asha=12",
    // so one comparison covers the number of rows, their order and their texts.
    std::vector<std::string> Shown(engine::GameObject* list) {
        std::vector<std::string> rows;
        for (MemberItemList* row : ListContainer::Rows<MemberItemList>(list))
            rows.push_back(row->usernameText->text + "=" + row->dataText->text);
        return rows;
    }

    // Opens the members tab and returns once the loader has gone. The argument is the total of
    // detail requests since the test began, not those of this call: a second opening passes 2. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    void OpenMembers(std::size_t requests) {
        detail->OnMemberClick(true);
        ASSERT_TRUE(WaitForRequests(clubs_commands::kGetClubMemberDetail, requests));
        ASSERT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
    }

    engine::GameObject* screen = nullptr;
    MemberDetail* detail = nullptr;
    MemberTypeItemList* chooser = nullptr;
};

TEST_F(MemberDetailTest, MembersTabListsEveryMemberWithHisFee) {
    AnswerWith(clubs_commands::kGetClubMemberDetail,
               Members({"asha", "vikram"}, {Member(12), Member(40)}));
    detail->OnMemberClick(true);
    // Checked straight after the call, before waiting for the answer: the loader covers the time
    // in between.
    EXPECT_TRUE(LoaderShown());
    EXPECT_TRUE(detail->memberToggle->isOn());
    EXPECT_TRUE(detail->memberpanel->activeSelf());
    EXPECT_FALSE(detail->newMemberPanel->activeSelf());
    ASSERT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
    EXPECT_EQ(Received(clubs_commands::kGetClubMemberDetail).at(0).GetUtfString("clubId"), "C1");
    EXPECT_EQ(detail->totalMemberText->text, "Member : 2");
    EXPECT_EQ(detail->memberDataTypeText->text, "Fee");
    EXPECT_EQ(Shown(detail->memberParent.get()),
              (std::vector<std::string>{"asha=12", "vikram=40"}));
}

TEST_F(MemberDetailTest, ChosenStatisticRewritesTheRowsFromTheLastAnswerInLocalTime) {
    // In this POSIX notation the sign counts hours west of UTC, so -5:30 means five and a half
    // hours ahead of it. 18:45 UTC on the 24th therefore becomes 00:15 on the 25th. The member
    // without a login time gets an empty text.
    ScopedTimeZone india("IST-5:30");
    AnswerWith(clubs_commands::kGetClubMemberDetail,
               Members({"asha", "vikram"}, {Member(12, "2026-12-24T18:45:00Z"), Member(40)}));
    OpenMembers(1);
    // Opened by hand so that the later check can see the choice close it.
    detail->type->SetActive(true);

    ASSERT_TRUE(Click(chooser->memberButton->gameObject()));
    EXPECT_FALSE(detail->type->activeSelf());
    EXPECT_EQ(detail->memberDataTypeText->text, "Last Login");
    EXPECT_EQ(Shown(detail->memberParent.get()),
              (std::vector<std::string>{"asha=2026/12/25 00:15", "vikram="}));
    // Leaves time for a second request to turn up before the count is checked; the rows must come
    // from the answer already held.
    Settle();
    EXPECT_EQ(Received(clubs_commands::kGetClubMemberDetail).size(), 1u);
}

TEST_F(MemberDetailTest, OpeningTheScreenStartsWithTheFee) {
    // Picks another statistic first, so that the return to the fee after hiding and showing the
    // screen is a real change. No member list has been answered here, yet the heading follows the
    // choice.
    detail->OnMemberSelected(MemberDataType::hands);
    EXPECT_EQ(detail->memberDataTypeText->text, "Hands");
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(detail->memberDataType, MemberDataType::Fee);
    EXPECT_EQ(detail->memberDataTypeText->text, "Fee");
}

TEST_F(MemberDetailTest, MemberWhoLeftLosesHisRowAndTheFixedChildStays) {
    AnswerWith(clubs_commands::kGetClubMemberDetail,
               Members({"asha", "vikram"}, {Member(12), Member(40)}));
    OpenMembers(1);
    // The second answer lacks asha and raises vikram's fee from 40 to 41, so the check covers both
    // a removed row and a refreshed one.
    AnswerWith(clubs_commands::kGetClubMemberDetail, Members({"vikram"}, {Member(41)}));
    OpenMembers(2);
    EXPECT_EQ(Shown(detail->memberParent.get()), (std::vector<std::string>{"vikram=41"}));
    // The fixed header is the list's first child and is not counted as a row.
    EXPECT_EQ(detail->memberParent->GetChild(0)->name, "MemberListHeader");
    EXPECT_EQ(detail->totalMemberText->text, "Member : 1");
}

TEST_F(MemberDetailTest, SwitchingATabOffSendsNothing) {
    // A toggle handler receives false when its tab is switched off, and only true may ask the
    // server.
    detail->OnMemberClick(false);
    detail->OnNewMemberClick(false);
    Settle();
    EXPECT_TRUE(Received(clubs_commands::kGetClubMemberDetail).empty());
    EXPECT_TRUE(Received(clubs_commands::kGetAllClubRequest).empty());
}

TEST_F(MemberDetailTest, RequestsAreListedOnceEach) {
    AnswerWith(clubs_commands::kGetAllClubRequest, Requests({{"meera", "R1"}, {"kabir", "R2"}}));
    // Asks twice for the same two requests. If the second answer were added to the first, the list
    // would hold four rows instead of two.
    for (std::size_t asked = 1; asked <= 2; ++asked) {
        detail->OnNewMemberClick(true);
        EXPECT_TRUE(LoaderShown());
        ASSERT_TRUE(WaitForRequests(clubs_commands::kGetAllClubRequest, asked));
        ASSERT_TRUE(WaitUntil([&] { return !LoaderShown(); }));
    }
    EXPECT_FALSE(detail->memberpanel->activeSelf());
    EXPECT_TRUE(detail->newMemberPanel->activeSelf());
    EXPECT_EQ(Received(clubs_commands::kGetAllClubRequest).at(0).GetUtfString("clubId"), "C1");
    const auto rows = ListContainer::Rows<MemberRequestItemList>(detail->requestParent.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->usernameText->text, "meera");
    EXPECT_EQ(rows[0]->referralIdText->text, "R1");
    EXPECT_EQ(rows[1]->usernameText->text, "kabir");
}

// The decline names the player and the club as the accept does, so the server can tell which
// request it ends.
TEST_F(MemberDetailTest, AcceptAndDeclineNameTheRequestAndTakeTheRowAway) {
    AnswerWith(clubs_commands::kGetAllClubRequest, Requests({{"meera", "R1"}, {"kabir", "R2"}}));
    detail->OnNewMemberClick(true);
    // Waits for the rows themselves, since the loop below looks them up by name.
    ASSERT_TRUE(
        WaitUntil([&] { return ListContainer::RowCount(detail->requestParent.get()) == 2; }));
    struct Case {
        const char* username;
        bool join;
    };
    const Case cases[] = {{"meera", true}, {"kabir", false}};
    // Running total over both cases: ++sent waits for the first request, then for the second.
    // Accepting and declining use the same command and differ in the join flag.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.username);
        MemberRequestItemList* row = ListContainer::Find<MemberRequestItemList>(
            detail->requestParent.get(),
            [&](const MemberRequestItemList& r) { return r.username() == c.username; });
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(Click((c.join ? row->yesButton : row->noButton)->gameObject()));
        ASSERT_TRUE(WaitForRequests(clubs_commands::kJoinClub, ++sent));
        // Holds the request the client sent last, in spite of its name.
        const realtime::DataObject answer = Received(clubs_commands::kJoinClub).back();
        EXPECT_EQ(answer.GetUtfString("username"), c.username);
        EXPECT_EQ(answer.GetUtfString("ClubId"), "C1");
        EXPECT_EQ(answer.GetBool("join"), c.join);
        // Exactly username, ClubId and join, with nothing else sent along.
        EXPECT_EQ(answer.GetKeys().size(), 3u);
    }
    EXPECT_EQ(ListContainer::RowCount(detail->requestParent.get()), 0);
    // The rows are gone, but the fixed child remains, so the child count is 1 while the row count
    // is 0.
    EXPECT_EQ(detail->requestParent->childCount(), 1);
}

} // namespace
} // namespace client
