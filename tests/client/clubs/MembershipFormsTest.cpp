/*
 * Exercises the forms for creating, joining, leaving and disbanding a club and for requesting
 * chips for it. Each test wires a form, activates it, scripts the server's answer, triggers the
 * form by click or direct call, and then checks the request sent, the warning shown and whether
 * the form is still open. Success closes a form, while a refusal keeps it open with the server's
 * message. Leaving and disbanding share one parameterized suite, because they answer to the same
 * rules.
 */
#include "ClubsFixture.h"
#include "client/clubs/ClubAmountRequest.h"
#include "client/clubs/ClubsCommands.h"
#include "client/clubs/CreateClub.h"
#include "client/clubs/DisbandClub.h"
#include "client/clubs/JoinClub.h"
#include "client/clubs/LeaveClub.h"
#include "client/lobby/LobbyCommands.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

namespace client {
namespace {

class MembershipFormsTest : public ClubsFixture {};

TEST_F(MembershipFormsTest, CreateClubSendsTheTextsAsTypedAndShowsTheRefusal) {
    engine::GameObject* form = Root("CreateClub");
    auto* create = form->AddComponent<CreateClub>();
    create->clubNameText = Add<engine::InputField>(form, "Name");
    create->clubDescriptionText = Add<engine::InputField>(form, "Description");
    create->createButton = Add<engine::Button>(form, "Create");
    form->SetActive(true);
    AnswerWith(clubs_commands::kCreateClub, Status(false, "Enter a club name"));

    // The name is left empty on purpose: the form still sends it, and the refusal comes from the
    // server. The spaces around the description must arrive untouched.
    create->clubDescriptionText->text("  late games  ");
    ASSERT_TRUE(Click(create->createButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return !WarningShown().empty(); }));
    const realtime::DataObject sent = Received(clubs_commands::kCreateClub).at(0);
    EXPECT_EQ(sent.GetUtfString("clubName"), "");
    EXPECT_EQ(sent.GetUtfString("description"), "  late games  ");
    EXPECT_EQ(WarningShown(), "Enter a club name");
    EXPECT_TRUE(form->activeSelf());
}

TEST_F(MembershipFormsTest, CreatedClubHidesTheForm) {
    engine::GameObject* form = Root("CreateClub");
    auto* create = form->AddComponent<CreateClub>();
    // Only the button is wired, so this also covers a click on a form without its name and
    // description fields.
    create->createButton = Add<engine::Button>(form, "Create");
    form->SetActive(true);
    AnswerWith(clubs_commands::kCreateClub, Status(true));

    ASSERT_TRUE(Click(create->createButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return !form->activeSelf(); }));
    // Success is silent: the form closes without any message.
    EXPECT_EQ(WarningShown(), "");
}

TEST_F(MembershipFormsTest, JoinRequestSaysItWaitsForTheManagerOrShowsTheRefusal) {
    struct Case {
        bool status;
        const char* message;
        const char* shown;
        bool formOpen;
    };
    const Case cases[] = {
        {true, "", "Join request sent to club Manager, Wait for some time", false},
        {false, "No such club", "No such club", true},
    };
    for (const Case& c : cases) {
        // Each case shows a different text, so the wait further down cannot be met by the warning
        // left over from the case before.
        SCOPED_TRACE(c.shown);
        engine::GameObject* form = Root("JoinClub");
        auto* join = form->AddComponent<JoinClub>();
        join->clubId = Add<engine::InputField>(form, "ClubId");
        join->joinClubButton = Add<engine::Button>(form, "Join");
        form->SetActive(true);
        AnswerWith(clubs_commands::kClubRequest, Status(c.status, c.message));
        // Recorded requests pile up across the cases. The count taken before sending is the
        // position of this case's own request, 0 in the first round and 1 in the second.
        const std::size_t before = Received(clubs_commands::kClubRequest).size();

        join->clubId->text("C7");
        join->OnJoinClub();
        ASSERT_TRUE(WaitUntil([&] { return WarningShown() == c.shown; }));
        EXPECT_EQ(Received(clubs_commands::kClubRequest).at(before).GetUtfString("clubId"), "C7");
        EXPECT_EQ(form->activeSelf(), c.formOpen);
        // Removes this round's form so the next case starts with a single new one.
        engine::Destroy(form);
    }
}

// Leaving and disbanding differ only in their command and the key naming the club.
struct ExitCase {
    const char* name;
    const char* command;
    const char* key;
};

// Runs each test below once per exit form, with the command and key taken from the parameter.
class ClubExitTest : public ClubsFixture, public ::testing::WithParamInterface<ExitCase> {
protected:
    // Plain pointers to what one test needs: the form object, its component and the menu the form
    // should hide.
    struct Rig {
        engine::GameObject* form;
        ClubExitForm* exit;
        engine::GameObject* menu;
    };
    Rig Build() {
        engine::GameObject* form = Root("ExitForm");
        // Wrapping the constant in std::string compares the characters rather than the pointers.
        // One branch is cast to the base class because the two component pointer types have no
        // common type of their own.
        ClubExitForm* exit = GetParam().command == std::string(clubs_commands::kLeaveClub)
                                 ? static_cast<ClubExitForm*>(form->AddComponent<LeaveClub>())
                                 : form->AddComponent<DisbandClub>();
        exit->clubId = Add<engine::InputField>(form, "ClubId");
        exit->disbandButton = Add<engine::Button>(form, "Confirm");
        // The menu is created apart from the form and reaches it only through objToDisable, so its
        // own active flag shows whether the form switched it off.
        engine::GameObject* menu = engine::GameObject::Create("ClubMenu");
        exit->objToDisable = {menu};
        // Activated after wiring, as the opening test expects the id field to be filled already
        // when Build returns.
        form->SetActive(true);
        return {form, exit, menu};
    }
    // Builds an exit answer: the usual status and message plus the club it is about. It hides the
    // fixture's function of the same name, which is why the tests call that one as
    // ClubsFixture::Answer.
    static realtime::DataObject Answer(bool status, const std::string& clubId,
                                       const std::string& message = "") {
        realtime::DataObject answer = Status(status, message);
        answer.PutUtfString("ClubId", clubId);
        return answer;
    }
};

TEST_P(ClubExitTest, OpensWithTheCurrentClubsIdAndSendsIt) {
    Rig rig = Build();
    EXPECT_EQ(rig.exit->clubId->text(), "C1");
    ASSERT_TRUE(Click(rig.exit->disbandButton->gameObject()));
    EXPECT_TRUE(LoaderShown());
    ASSERT_TRUE(WaitForRequests(GetParam().command, 1));
    const realtime::DataObject sent = Received(GetParam().command).at(0);
    EXPECT_EQ(sent.GetUtfString(GetParam().key), "C1");
    // The club's id is the whole request, under "clubId" for leaving and "id" for disbanding.
    EXPECT_EQ(sent.GetKeys().size(), 1u);
}

TEST_P(ClubExitTest, RefusalHidesTheLoaderAndShowsTheMessage) {
    Rig rig = Build();
    // The refusal names the current club, C1, so it is the false status and not a foreign id that
    // decides the outcome.
    ClubsFixture::Answer(GetParam().command, [](const realtime::DataObject&) {
        return Answer(false, "C1", "The manager cannot leave his club");
    });
    ASSERT_TRUE(Click(rig.exit->disbandButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return !WarningShown().empty(); }));
    EXPECT_EQ(WarningShown(), "The manager cannot leave his club");
    EXPECT_FALSE(LoaderShown());
    EXPECT_TRUE(rig.form->activeSelf());
    EXPECT_TRUE(rig.menu->activeSelf());
}

// The answer reports success, but for C2 while C1 is the current club. The form must ignore it
// entirely, so even the loader stays up and no new club list is requested.
TEST_P(ClubExitTest, AnswerForAnotherClubChangesNothing) {
    Rig rig = Build();
    ClubsFixture::Answer(GetParam().command,
                         [](const realtime::DataObject&) { return Answer(true, "C2"); });
    ASSERT_TRUE(Click(rig.exit->disbandButton->gameObject()));
    ASSERT_TRUE(WaitForRequests(GetParam().command, 1));
    // Gives the answer time to arrive; without the pause the checks could pass before the form has
    // seen it.
    Settle();
    EXPECT_TRUE(rig.form->activeSelf());
    EXPECT_TRUE(rig.menu->activeSelf());
    EXPECT_TRUE(LoaderShown());
    EXPECT_TRUE(Received(lobby_commands::kClubDetails).empty());
}

TEST_P(ClubExitTest, AnswerForTheCurrentClubHidesTheFormAndListsTheClubsAgain) {
    Rig rig = Build();
    ClubsFixture::Answer(GetParam().command,
                         [](const realtime::DataObject&) { return Answer(true, "C1"); });
    ASSERT_TRUE(Click(rig.exit->disbandButton->gameObject()));
    // The request for the club list follows from the successful answer, so waiting for it also
    // shows that the answer was handled.
    ASSERT_TRUE(WaitForRequests(lobby_commands::kClubDetails, 1));
    EXPECT_FALSE(rig.form->activeSelf());
    EXPECT_FALSE(rig.menu->activeSelf());
    EXPECT_TRUE(Received(lobby_commands::kClubDetails).at(0).GetKeys().empty());
}

// Four tests times two forms gives eight runs, and the name from each case ends the test's name,
// as in "/Leave".
INSTANTIATE_TEST_SUITE_P(Forms, ClubExitTest,
                         ::testing::Values(ExitCase{"Leave", clubs_commands::kLeaveClub, "clubId"},
                                           ExitCase{"Disband", clubs_commands::kDisbandClub, "id"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Wires the amount form once for the tests below, activating it after its field and button are
// assigned.
class ClubAmountRequestTest : public ClubsFixture {
protected:
    void SetUp() override {
        ClubsFixture::SetUp();
        form = Root("AmountRequest");
        request = form->AddComponent<ClubAmountRequest>();
        request->clubAmountField = Add<engine::InputField>(form, "Amount");
        request->requestButton = Add<engine::Button>(form, "Request");
        form->SetActive(true);
    }
    engine::GameObject* form = nullptr;
    ClubAmountRequest* request = nullptr;
};

TEST_F(ClubAmountRequestTest, AmountThatIsNotANumberSendsNothing) {
    // Each text fails differently: "12abc" only begins with a number, "1e999" is beyond the range
    // of a double, and "nan" is accepted by common parsers without being an amount.
    for (const char* typed : {"abc", "", "12abc", "1e999", "nan"}) {
        SCOPED_TRACE(typed);
        request->clubAmountField->text(typed);
        ASSERT_TRUE(Click(request->requestButton->gameObject()));
        EXPECT_EQ(WarningShown(), "Enter the amount as a number");
    }
    // One check after the loop covers all five texts; the pause lets a late request show up first.
    Settle();
    EXPECT_TRUE(Received(clubs_commands::kClubAmountRequest).empty());
}

TEST_F(ClubAmountRequestTest, SentRequestNamesTheCurrentClubAndSaysItWaitsForTheAdmin) {
    AnswerWith(clubs_commands::kClubAmountRequest, Status(true));
    // Spaces around the number are accepted. 2500.5 has an exact binary form, so the sent double
    // can be compared for equality.
    request->clubAmountField->text(" 2500.5 ");
    ASSERT_TRUE(Click(request->requestButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return !form->activeSelf(); }));
    const realtime::DataObject sent = Received(clubs_commands::kClubAmountRequest).at(0);
    EXPECT_EQ(sent.GetUtfString("clubId"), "C1");
    EXPECT_EQ(sent.GetDouble("amount"), 2500.5);
    EXPECT_EQ(WarningShown(), "Club amount request sent to admin, Wait for sometime");
}

TEST_F(ClubAmountRequestTest, ARequestTheDemoApprovedAtOnceSaysTheChipsAreInTheBank) {
    auto approved = Status(true);
    // This extra flag alone changes the message from waiting for the admin to chips already added;
    // the form closes either way.
    approved.PutBool("approved", true);
    AnswerWith(clubs_commands::kClubAmountRequest, approved);
    request->clubAmountField->text("500");
    ASSERT_TRUE(Click(request->requestButton->gameObject()));
    ASSERT_TRUE(WaitUntil([&] { return !form->activeSelf(); }));
    EXPECT_EQ(WarningShown(), "Chips added to the club's bank");
}

TEST_F(ClubAmountRequestTest, RefusalKeepsTheFormOpenAndSaysWhy) {
    AnswerWith(clubs_commands::kClubAmountRequest, Status(false, "A request is already waiting"));
    request->clubAmountField->text("100");
    // Calls the handler directly instead of clicking the button.
    request->OnRequest();
    ASSERT_TRUE(WaitUntil([&] { return !WarningShown().empty(); }));
    EXPECT_EQ(WarningShown(), "A request is already waiting");
    EXPECT_TRUE(form->activeSelf());
}

} // namespace
} // namespace client
