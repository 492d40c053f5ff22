#include "SignInFixture.h"
#include "client/session/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace client {
namespace {

class SignInEndToEndTest : public SignInFixture {
protected:
    void SignOut() {
        Click(engine::GameObject::Find("Canvas")->FindChild("Panel/SignOutButton"));
        ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Login"; }));
        StepFrames(2);
    }
};

TEST_F(SignInEndToEndTest, ANewPlayerRegistersSignsOutAndSignsInAgainWithRememberMe) {
    FillSignUp("Marigold", "Petal123", "marigold@mail.com", "5550199");
    Click(ButtonAt("SignUpPanel/SignUpButton")->gameObject());
    ASSERT_TRUE(WaitForLobby()) << SignUpStatus() << WarningText();
    EXPECT_EQ(MyInfo::username, "Marigold");
    SignOut();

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
