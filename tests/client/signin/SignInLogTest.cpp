/*
 * Signs in through the development social provider, then takes one device position, and checks
 * that the log reports both events but repeats none of their values. The strings to search for
 * come from the sign-up request the server received, so the checks follow whatever profile and
 * token the provider issued.
 */
#include "SignInFixture.h"
#include "client/session/MyInfo.h"
#include "client/signin/Location.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/TestLocationService.h"
#include "engine/device/TestPermissions.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace client {
namespace {

using namespace std::chrono_literals;

class SignInLogTest : public SignInFixture {
protected:
    // Reads the position the way a scene does, from a service that has one at once.
    void ReadLocation(const engine::LocationInfo& reading) {
        // Both doubles are installed before the component is created, so it finds them when it
        // starts. A stop of the service marks the reading as done. A failed ASSERT here leaves
        // only this helper, so the test checks the latitude again itself.
        auto service = std::make_shared<engine::TestLocationService>();
        service->reading = reading;
        service->statusOnStart = engine::LocationServiceStatus::Running;
        engine::Device::SetLocation(service);
        auto permissions = std::make_shared<engine::TestPermissions>();
        permissions->granted = {Location::kCoarseLocation, Location::kFineLocation};
        engine::Device::SetPermissions(permissions);
        engine::GameObject::Create("Location")->AddComponent<Location>();
        ASSERT_TRUE(WaitUntil([&] { return service->stops > 0; }));
    }
};

TEST_F(SignInLogTest, TheLogHoldsNeitherTheSocialProfileNorThePosition) {
    provider().loginHint = "zelda";
    Click(ButtonAt("LoginPanel/FacebookButton")->gameObject());
    ASSERT_TRUE(WaitUntil([&] { return ActiveScene() == "Lobby"; }, 10s))
        << LoginStatus() << WarningText();
    const auto signUps = Sent("su");
    ASSERT_EQ(signUps.size(), 1u);
    const realtime::DataObject& profile = signUps[0].params;
    ASSERT_EQ(profile.GetUtfString("e"), "zelda@example.test");

    ReadLocation({-33.8688f, 151.2093f, 58.0f, 5.0f, 1700000000.0});
    // The expected value is the float widened to double; the double literal -33.8688 is a
    // different number.
    ASSERT_DOUBLE_EQ(MyInfo::latitude, static_cast<double>(-33.8688f));

    // These two lines must be present, otherwise the absences checked below would prove nothing.
    EXPECT_TRUE(Logged("Facebook profile received"));
    EXPECT_TRUE(Logged("Location known"));
    const std::string kept[] = {
        // The profile: name, e-mail, account id (also inside the picture address), token.
        "zelda",
        profile.GetUtfString("n"),
        profile.GetUtfString("u"),
        profile.GetUtfString("image"),
        profile.GetUtfString("accessToken"),
        // The position, at any precision and in either decimal notation.
        "-33",
        "33.8",
        "33,8",
        "151.2",
        "151,2",
        "151.",
    };
    // An empty profile value gives nothing to search for, so it stops the test.
    for (const std::string& text : kept) {
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(Logged(text)) << text;
    }
}

} // namespace
} // namespace client
