/*
 * Runs the login form against the live server and checks the order of requests, the texts shown
 * and the state left behind. A sign-in has two phases: a zone login under the typed name followed
 * by the l request, then a logout and a second zone login, after which the lobby sends
 * ClubDetails. The fixture records these messages as the server receives them, and the tests
 * compare that record or have the server refuse a step.
 */
#include "client/signin/Login.h"

#include "SignInFixture.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/signin/LoginManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace client {
namespace {

using Strings = std::vector<std::string>;

class LoginTest : public SignInFixture {
protected:
    void Submit() { Click(ButtonAt("LoginPanel/LoginButton")->gameObject()); }
};

TEST_F(LoginTest, EmptyFieldsAreRefusedOnTheScreenWithoutAnyRequest) {
    // Name only, password only and both are left empty in turn, so the fault marks can be matched
    // to exactly the empty fields.
    const std::pair<std::string, std::string> rows[] = {{"", "secret1"}, {"bob", ""}, {"", ""}};
    for (const auto& [name, password] : rows) {
        SCOPED_TRACE("'" + name + "' / '" + password + "'");
        // Emptied so that the refusal left by the previous row cannot satisfy this one.
        LabelAt("LoginPanel/Status")->text = "";
        TypeLogin(name, password);
        Submit();
        EXPECT_EQ(LoginStatus(), "Fields can't be empty");
        EXPECT_EQ(Marked("LoginPanel/Username"), name.empty());
        EXPECT_EQ(Marked("LoginPanel/Password"), password.empty());
        EXPECT_FALSE(LoaderShown());
    }
    // Typing into a field at fault clears the refusal.
    Field("LoginPanel/Username")->text("b");
    EXPECT_EQ(LoginStatus(), "");
    // The last row marked both fields, and typing into the name alone takes the password's mark
    // away too.
    EXPECT_FALSE(Marked("LoginPanel/Password"));
    EXPECT_FALSE(SFS::connected());
    // An empty record shows that the refusal is made on the client, before a zone login is tried.
    EXPECT_TRUE(Sequence().empty());
}

TEST_F(LoginTest, SignInRunsBothPhasesAndReachesTheLobbyWithMyInfoFilled) {
    // Registered with a capital and typed in lower case, so the typed name and the server's name
    // can be told apart in the sequence.
    Register("Alice", "secret1");
    TypeLogin("alice", "secret1");
    Submit();
    EXPECT_TRUE(LoaderShown());
    ASSERT_TRUE(WaitForLobby()) << LoginStatus() << WarningText();

    // The second zone login uses the name the server gave back, not the typed one; then the
    // lobby asks for the player's clubs.
    ASSERT_TRUE(WaitUntil([&] { return Sequence().size() >= 5; }));
    EXPECT_EQ(Sequence(), (Strings{"login cardroomZone alice", "ext l", "logout",
                                   "login cardroomZone Alice", "ext ClubDetails"}));
    const auto sent = Sent("l");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params.GetUtfString("u"), "alice");
    EXPECT_EQ(sent[0].params.GetUtfString("p"), "secret1");
    EXPECT_EQ(sent[0].params.GetUtfString("dt"), "Android");
    EXPECT_EQ(sent[0].params.GetUtfString("version"), Login::appVersion);
    EXPECT_FALSE(sent[0].params.ContainsKey("accessToken"));
    EXPECT_FALSE(Logged("secret1"));

    EXPECT_EQ(MyInfo::username, "Alice");
    EXPECT_EQ(MyInfo::myBalance, 10000);
    ASSERT_TRUE(MyInfo::userData);
    EXPECT_EQ(MyInfo::userData->username, "Alice");
    EXPECT_EQ(SFS::loggedInUsername(), "Alice");
    EXPECT_EQ(SFS::currentZone(), "cardroomZone");
    StepFrames(1);
    auto* bar = engine::GameObject::Find("Canvas")->FindChild("TopBar");
    EXPECT_EQ(bar->FindChild("PlayerName")->GetComponent<engine::Label>()->text, "Alice");
    EXPECT_EQ(bar->FindChild("PlayerBalance")->GetComponent<engine::Label>()->text, "10000");
}

TEST_F(LoginTest, SubmittingWhileInCardroomZoneSendsTheRequestAtOnce) {
    Register("bob", "secret1");
    LoginAs("bob", "cardroomZone");
    // Drops the zone login made just above, so the record holds only what the submit causes.
    ClearRecord();
    TypeLogin("bob", "secret1");
    Submit();
    ASSERT_TRUE(WaitForLobby());
    // The lobby scene can be active before its club request has reached the server, so the record
    // is awaited at full length before it is compared.
    ASSERT_TRUE(WaitUntil([&] { return Sequence().size() >= 4; }));
    // The zone login already held serves the first phase, so the record starts at the l request
    // and has four entries instead of five.
    EXPECT_EQ(Sequence(),
              (Strings{"ext l", "logout", "login cardroomZone bob", "ext ClubDetails"}));
}

TEST_F(LoginTest, SubmittingWhileInAnotherZoneSwitchesToCardroomZoneFirst) {
    Register("bob", "secret1");
    LoginAs("bob", "CorvaneZone");
    ClearRecord();
    TypeLogin("bob", "secret1");
    Submit();
    ASSERT_TRUE(WaitForLobby());
    ASSERT_TRUE(WaitUntil([&] { return Sequence().size() >= 6; }));
    // Leaving the other zone and entering cardroomZone add two entries in front of the usual four.
    EXPECT_EQ(Sequence(), (Strings{"logout", "login cardroomZone bob", "ext l", "logout",
                                   "login cardroomZone bob", "ext ClubDetails"}));
}

TEST_F(LoginTest, UnreachableServerShowsASentenceAboutTheGameServerAndHidesTheLoader) {
    // Changing the port after the scene has loaded still takes effect, because the form opens its
    // connection only on submit.
    SFS::configuration.serverPort = 1;
    TypeLogin("bob", "secret1");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(LoginStatus(), Localization::GetString("server_unreachable"));
    EXPECT_TRUE(Logged("Game server connection failed: ")) << "the system's text goes to the log";
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(ActiveScene(), "Login");
}

TEST_F(LoginTest, RefusedZoneLoginShowsTheServerMessageAndLogsIt) {
    RefuseNextZoneLogin("cardroomZone", "Zone is full");
    TypeLogin("bob", "secret1");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(LoginStatus(), "Zone is full");
    EXPECT_TRUE(Logged("login Error : Zone is full"));
}

TEST_F(LoginTest, RefusedZoneSwitchShowsTheServerMessage) {
    LoginAs("bob", "CorvaneZone");
    RefuseNextZoneLogin("cardroomZone", "Zone is closed");
    TypeLogin("bob", "secret1");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(LoginStatus(), "Zone is closed");
    // The l request depends on being in cardroomZone, so a refused switch must stop the sign-in
    // before it is sent.
    EXPECT_TRUE(Sent("l").empty());
}

TEST_F(LoginTest, WrongPasswordShowsTheRefusalBesideTheFormAndTheNextTryReusesTheZoneLogin) {
    Register("carol", "secret1");
    TypeLogin("carol", "wrong12");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_FALSE(WarningShown());
    EXPECT_FALSE(LoginStatus().empty());
    EXPECT_EQ(LoginStatus(), LoginManager::LoadLoginData::message);
    EXPECT_TRUE(Marked("LoginPanel/Password"));
    EXPECT_FALSE(Marked("LoginPanel/Username"));
    EXPECT_FALSE(UpgradeShown());
    EXPECT_EQ(ActiveScene(), "Login");

    ClearRecord();
    TypeLogin("carol", "secret1");
    Submit();
    ASSERT_TRUE(WaitForLobby());
    // The failed try left the zone login in place, so the second try begins with the l request and
    // no login entry comes before it.
    EXPECT_EQ(Sequence().front(), "ext l");
}

TEST_F(LoginTest, OldVersionShowsTheUpgradePromptAndNoWarning) {
    Register("dave", "secret1");
    Login::appVersion = "0.0.1";
    TypeLogin("dave", "secret1");
    Submit();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_TRUE(UpgradeShown());
    EXPECT_FALSE(WarningShown());
    Click(engine::GameObject::Find("Overlays")->FindChild("UpgradeGame/Box/DownloadButton"));
    // The URL opener installed by the fixture notes the address before it tries to fetch it, so
    // this check does not depend on the fetch succeeding.
    ASSERT_FALSE(provider().opened.empty());
    EXPECT_EQ(provider().opened.back(), LoginManager::kDefaultStoreUrl);
}

TEST_F(LoginTest, FailedSecondZoneLoginShowsTheMessageOnTheSignUpScreen) {
    Register("erin", "secret1");
    TypeLogin("erin", "secret1");
    Submit();
    // The first zone login comes before the l request in the record. Arming the refusal only after
    // that request has been seen therefore keeps it from falling on the first login, and it meets
    // the second one instead.
    const auto sentLogin = [&] {
        const auto sequence = Sequence();
        return std::find(sequence.begin(), sequence.end(), "ext l") != sequence.end();
    };
    ASSERT_TRUE(WaitUntil(sentLogin));
    RefuseNextZoneLogin("cardroomZone", "Try again later");
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(SignUpStatus(), "Try again later");
    EXPECT_TRUE(Logged("login Error : Try again later"));
    EXPECT_EQ(ActiveScene(), "Login");
}

TEST_F(LoginTest, QuittingOnTheLoginSceneDisconnects) {
    LoginAs("frank", "cardroomZone");
    // Called while the connection is still up, so the quit message can be read from the log before
    // the fixture is torn down.
    ShutdownEngine();
    EXPECT_TRUE(Logged("Application Quit"));
}

} // namespace
} // namespace client
