/*
 * Runs the social login from the button to the lobby, with the provider's answer chosen by the
 * login hint set before the press. The client first tries to log in with the provider's account id
 * and registers only when the server does not know it, which the recorded "l" and "su" requests
 * show. A refusal at the provider and a missing provider address must both end without a busy
 * loader.
 */
#include "SignInFixture.h"
#include "client/session/MyInfo.h"
#include "client/session/SFSExt.h"
#include "client/ui/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

namespace client {
namespace {

using namespace std::chrono_literals;

class SocialLoginTest : public SignInFixture {
protected:
    void Press() { Click(ButtonAt("LoginPanel/FacebookButton")->gameObject()); }
    static std::string LobbyName() {
        return engine::GameObject::Find("Canvas")
            ->FindChild("TopBar/PlayerName")
            ->GetComponent<engine::Label>()
            ->text;
    }
    // Allows ten seconds, since the way to the lobby passes through the provider's HTTP redirect
    // and up to two requests to the server.
    bool WaitForScene(const std::string& name) {
        return WaitUntil([&] { return ActiveScene() == name; }, 10s);
    }
};

TEST_F(SocialLoginTest, UnknownAccountFallsThroughToASocialRegistrationAndReachesTheLobby) {
    provider().loginHint = "dora";
    Press();
    ASSERT_TRUE(WaitForScene("Lobby")) << LoginStatus() << WarningText();
    EXPECT_EQ(engine::Time::timeScale(), 1.0);

    const auto logins = Sent("l");
    ASSERT_EQ(logins.size(), 1u);
    // The provider's account id serves as both user name and password, in this login and in the
    // registration that follows it.
    const std::string id = logins[0].params.GetUtfString("u");
    EXPECT_EQ(id.size(), 15u);
    EXPECT_EQ(logins[0].params.GetUtfString("p"), id);
    EXPECT_FALSE(logins[0].params.GetUtfString("accessToken").empty());

    const auto signUps = Sent("su");
    ASSERT_EQ(signUps.size(), 1u);
    const auto& p = signUps[0].params;
    EXPECT_EQ(p.GetUtfString("t"), "facebook");
    EXPECT_EQ(p.GetUtfString("u"), id);
    EXPECT_EQ(p.GetUtfString("p"), id);
    EXPECT_EQ(p.GetUtfString("n"), "dora Tester");
    EXPECT_EQ(p.GetUtfString("e"), "dora@example.test");
    EXPECT_EQ(p.GetUtfString("image"), http().Url("/" + id + "/picture?type=large"));
    EXPECT_EQ(p.GetUtfString("m"), "");
    EXPECT_EQ(p.GetUtfString("referral"), "");
    EXPECT_EQ(p.GetUtfString("accessToken"), logins[0].params.GetUtfString("accessToken"));
    // The token must travel to the server, yet appear neither in the log nor in the dump of the
    // very parameters that carry it.
    EXPECT_FALSE(Logged(p.GetUtfString("accessToken")));
    EXPECT_EQ(SFSExt::GetDumpFull(p).find(p.GetUtfString("accessToken")), std::string::npos);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_TRUE(MyInfo::userData);
    EXPECT_EQ(MyInfo::username, MyInfo::userData->username);
    EXPECT_EQ(MyInfo::myBalance, 10000);
    // The server names the player by his account's number; the lobby greets him by name.
    EXPECT_EQ(LobbyName(), "dora Tester");
    ASSERT_FALSE(Toast::msgs.empty());
    EXPECT_EQ(Toast::msgs.front(), "Welcome to Marigolds, dora Tester! Your account is ready.");

    // The account now exists: the next social login signs in without registering.
    Click(engine::GameObject::Find("Canvas")->FindChild("TopBar/SignOutButton"));
    ASSERT_TRUE(WaitForScene("Login"));
    StepFrames(1);
    // Without this the "su" of the first login would still be on record and the check for no
    // registration would fail.
    ClearRecord();
    Press();
    ASSERT_TRUE(WaitForScene("Lobby")) << LoginStatus() << WarningText();
    EXPECT_EQ(Sent("l").size(), 1u);
    EXPECT_TRUE(Sent("su").empty());
    EXPECT_EQ(LobbyName(), "dora Tester");
}

TEST_F(SocialLoginTest, AProfileWithoutEmailRegistersWithAnEmptyEmail) {
    provider().loginHint = "noemail-erin";
    Press();
    ASSERT_TRUE(WaitForScene("Lobby")) << LoginStatus() << WarningText();
    ASSERT_EQ(Sent("su").size(), 1u);
    EXPECT_EQ(Sent("su")[0].params.GetUtfString("e"), "");
}

TEST_F(SocialLoginTest, ARefusalAtTheProviderIsACancelledLogin) {
    provider().loginHint = "cancel-frank";
    Press();
    // The scene does not change on a refusal, so the log line is what shows that the answer has
    // arrived.
    ASSERT_TRUE(WaitUntil([&] { return Logged("User cancelled login"); }));
    EXPECT_FALSE(LoaderShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
    EXPECT_TRUE(Sent("l").empty());
}

TEST_F(SocialLoginTest, WithoutAProviderAddressTheSdkDoesNotInitialise) {
    engine::PlayerPrefs::SetString(engine::SocialSDK::kProviderUrlKey, "");
    Press();
    // No wait follows the press: the failure must be reported by the time Click returns, and no
    // browser opened.
    EXPECT_TRUE(Logged("Failed to Initialize the Facebook SDK"));
    EXPECT_FALSE(LoaderShown());
    EXPECT_TRUE(provider().opened.empty());
}

} // namespace
} // namespace client
