/*
 * Checks what a restart of the engine brings back when the remember toggle is on, when it has been
 * turned off and when no credential store is available. The name goes to the settings and the
 * password to the credential store, which belongs to the fixture and so outlives the restart. The
 * tests submit through the form, restart, and then compare the fields with what is stored.
 */
#include "SignInFixture.h"
#include "client/services/Localization.h"
#include "client/signin/Login.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace client {
namespace {

class RememberMeTest : public SignInFixture {
protected:
    // A click flips the toggle, so it is clicked only when its state differs from the wanted one;
    // a second click would undo the first.
    void SubmitAs(const std::string& name, const std::string& password, bool remember) {
        if (RememberMe()->isOn() != remember)
            Click(RememberMe()->gameObject());
        TypeLogin(name, password);
        Click(ButtonAt("LoginPanel/LoginButton")->gameObject());
    }
    // Saves first, because values set in memory may not be in the file yet. Returning the whole
    // text lets a test search for a password under whatever key it might stand.
    std::string SettingsFile() {
        engine::PlayerPrefs::Save();
        std::ifstream file(engine::PlayerPrefs::filePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(RememberMeTest, OnFillsTheInputsAfterARestartFromSettingsAndKeyring) {
    Register("alice", "secret1");
    SubmitAs("alice", "secret1", true);
    ASSERT_TRUE(WaitForLobby());
    Restart();
    EXPECT_TRUE(RememberMe()->isOn());
    EXPECT_EQ(Field("LoginPanel/Username")->text(), "alice");
    EXPECT_EQ(Field("LoginPanel/Password")->text(), "secret1");
    // The password lives in the keyring only.
    EXPECT_EQ(SettingsFile().find("secret1"), std::string::npos);
    EXPECT_EQ(credentials().secrets.at("password"), "secret1");
}

TEST_F(RememberMeTest, OffLeavesTheInputsEmptyThoughTheCredentialsAreStored) {
    Register("bob", "secret1");
    SubmitAs("bob", "secret1", true);
    ASSERT_TRUE(WaitForLobby());
    Restart();
    Click(RememberMe()->gameObject());
    // The toggle's click takes effect without a submit. HasKey is also false for a key never
    // written, so the spelling here has to stay equal to the one the login screen uses.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("remeber"));
    Restart();
    EXPECT_FALSE(RememberMe()->isOn());
    EXPECT_EQ(Field("LoginPanel/Username")->text(), "");
    EXPECT_EQ(Field("LoginPanel/Password")->text(), "");
    EXPECT_EQ(engine::PlayerPrefs::GetString("username"), "bob");
    EXPECT_EQ(credentials().secrets.count("password"), 1u);
}

TEST_F(RememberMeTest, WithoutAKeyringNothingIsStoredAndTheScreenSaysSoOnceInPlainWords) {
    const std::string told = Localization::GetString("password_not_remembered");
    // Switched off before the submit, so the very first attempt to store the password fails.
    credentials().available = false;
    SubmitAs("carol", "secret9", true);
    StepFrames(1);
    EXPECT_EQ(LoginStatus(), told);
    EXPECT_TRUE(Logged("The password cannot be remembered: ")) << "the details go to the log";
    // Only the end of the sign-in matters here, not its outcome.
    WaitForIdle();
    EXPECT_TRUE(credentials().secrets.empty());
    EXPECT_EQ(SettingsFile().find("secret9"), std::string::npos);

    // The sign-in's answer may have replaced that line: the next start, on a screen at rest,
    // says it once more; every later start finds no keyring either and says nothing.
    Restart();
    StepFrames(1);
    EXPECT_EQ(LoginStatus(), told);
    // Two starts show that the silence lasts. The log is cleared before each restart, so the
    // detail found afterwards was written by that start.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        log().Clear();
        Restart();
        StepFrames(1);
        EXPECT_EQ(Field("LoginPanel/Username")->text(), "carol");
        EXPECT_EQ(Field("LoginPanel/Password")->text(), "");
        EXPECT_EQ(LoginStatus(), "");
        EXPECT_TRUE(Logged("The password cannot be remembered: "));
    }
}

} // namespace
} // namespace client
