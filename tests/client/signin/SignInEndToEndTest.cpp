/*
 * Walks one player through registering, signing out, signing in with the remember toggle on and
 * signing in again from the filled form, all by way of the screen. Between the first sign-out and
 * the next sign-in a second client presents the old session token, and the server's own user
 * record is read to see whether it was accepted.
 */
#include "SignInFixture.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "server/core/User.h"
#include "server/core/World.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>

namespace client {
namespace {

class SignInEndToEndTest : public SignInFixture {
protected:
    void SignOut() {
        Click(engine::GameObject::Find("Canvas")->FindChild("TopBar/SignOutButton"));
        ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Login"; }));
        // The same two frames that LoadLogin grants the scene before its fields are used.
        StepFrames(2);
    }
};

TEST_F(SignInEndToEndTest, ANewPlayerRegistersSignsOutAndSignsInAgainWithRememberMe) {
    FillSignUp("Marigold", "Petal123", "marigold@mail.com", "5550199");
    Click(ButtonAt("SignUpPanel/SignUpButton")->gameObject());
    ASSERT_TRUE(WaitForLobby()) << SignUpStatus() << WarningText();
    EXPECT_EQ(MyInfo::username, "Marigold");
    // The session token stays in memory: neither in the settings nor in the log.
    const std::string token = MyInfo::sessionToken;
    // Fixes the token's form as 64 lowercase hex digits, so the searches below look for a real
    // value.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;
    // Written out first, since the search reads the file and not the settings in memory.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    std::ifstream saved(engine::PlayerPrefs::filePath());
    const std::string settings{std::istreambuf_iterator<char>(saved), {}};
    EXPECT_EQ(settings.find(token), std::string::npos);
    EXPECT_FALSE(Logged(token));
    SignOut();
    EXPECT_EQ(MyInfo::sessionToken, "") << "the sign-out ends the session and forgets its token";
    auto& other = AddOther("watcher");
    // The second client already holds a zone login as watcher and has to leave before it can enter
    // under another name. That first login is also why the count awaited below is 2.
    other.client.Logout();
    ASSERT_TRUE(WaitUntil([&] { return other.Count(realtime::ClientEventType::Logout) == 1; }));
    other.client.Login("Marigold", token, "cardroomZone");
    ASSERT_TRUE(WaitUntil([&] { return other.Count(realtime::ClientEventType::Login) == 2; }));
    // Starts as true, so the check fails if the function given to the server never sets it. A user
    // who is not found counts as not proved.
    bool proved = true;
    // The result is captured by reference and read straight after, which relies on Run returning
    // only once the function has finished.
    server().Run([&](server::World& world) {
        auto user = world.FindUser("Marigold");
        proved = user && user->authenticated();
    });
    EXPECT_FALSE(proved) << "the token of a signed-out session proves nothing";
    // Gives the player's name back before the form signs in under it.
    other.client.Logout();
    ASSERT_TRUE(WaitUntil([&] { return other.Count(realtime::ClientEventType::Logout) == 2; }));

    Click(RememberMe()->gameObject());
    TypeLogin("Marigold", "Petal123");
    Click(ButtonAt("LoginPanel/LoginButton")->gameObject());
    ASSERT_TRUE(WaitForLobby()) << LoginStatus() << WarningText();
    SignOut();

    // Remembered: the form is filled, one press signs in.
    EXPECT_TRUE(RememberMe()->isOn());
    EXPECT_EQ(Field("LoginPanel/Username")->text(), "Marigold");
    EXPECT_EQ(Field("LoginPanel/Password")->text(), "Petal123");
    Click(ButtonAt("LoginPanel/LoginButton")->gameObject());
    ASSERT_TRUE(WaitForLobby()) << LoginStatus() << WarningText();
    EXPECT_EQ(MyInfo::username, "Marigold");
    EXPECT_EQ(MyInfo::myBalance, 10000);
}

} // namespace
} // namespace client
