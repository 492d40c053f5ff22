/*
 * Signs an account in on the client under test, signs it in again through a second client, and
 * checks that the first returns to the login scene with a warning in the chosen language. The
 * second client sends the protocol steps one by one, without a screen. The exchange runs once for
 * each language, and closing the warning at the end of a pass keeps it from satisfying the next
 * one.
 */
#include "SignInFixture.h"
#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// A player in the lobby whose account signs in on another device.
class SessionEndTest : public SignInFixture {
protected:
    void SignInHere(const std::string& name, const std::string& password) {
        TypeLogin(name, password);
        Click(ButtonAt("LoginPanel/LoginButton")->gameObject());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(WaitForLobby())
            << LoginStatus() << "|" << WarningText() << "|" << ActiveScene();
    }

    // The other device: a zone login (the name is held, so the server gives a guest name), the
    // credentials, then the zone login again under the account's name.
    void SignInElsewhere(const std::string& name, const std::string& password) {
        OtherClient& device = AddOther(name);
        realtime::DataObject params;
        params.PutUtfString("u", name);
        params.PutUtfString("p", password);
        params.PutUtfString("dt", "Desktop");
        params.PutUtfString("version", "9.0.0");
        device.client.SendExtensionRequest("l", params);
        // The answer to the credentials has to arrive before the logout, and the logout before the
        // next login, because each step builds on the state the server reached in the one before.
        ASSERT_TRUE(WaitUntil(
            [&] { return device.Count(realtime::ClientEventType::ExtensionResponse) > 0; }));
        device.client.Logout();
        ASSERT_TRUE(WaitUntil([&] { return device.Count(realtime::ClientEventType::Logout) > 0; }));
        // Not awaited here; the test watches for its effect on the first client.
        device.client.Login(name, "", "cardroomZone");
    }
};

TEST_F(SessionEndTest, SigningInOnAnotherDeviceSendsThisOneBackToLoginSayingWhy) {
    Register("uma", "secret1");
    for (const char* language : {"En-IN", "Hi-IN"}) {
        SCOPED_TRACE(language);
        Localization::ChooseLanguage(language);
        SignInHere("uma", "secret1");

        SignInElsewhere("uma", "secret1");
        // Scene and warning are awaited together, since they need not change in the same frame.
        ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Login" && WarningShown(); }))
            << ActiveScene();
        EXPECT_EQ(WarningText(), Localization::GetString("signed_in_elsewhere"));
        // The literal sentences are compared too, because the lookup on both sides of the previous
        // check could agree on a wrong text.
        EXPECT_EQ(WarningText(), std::string(language) == "En-IN"
                                     ? "You signed in on another device."
                                     : "आपने किसी दूसरे डिवाइस पर साइन इन किया है।");
        EXPECT_FALSE(SFS::connected());
        EXPECT_TRUE(Logged("Logged out by the server: " + std::string(SFS::kTakenOver)));
        Click(engine::GameObject::Find("Overlays")->FindChild("Warning/Panel/Box/Close"));
    }
}

} // namespace
} // namespace client
