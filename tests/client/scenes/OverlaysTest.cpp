// The overlays every scene shares: each scene that builds them answers the warning box, the
// loader and the toast, which start hidden and draw above the scene.
#include "client/scenes/Scenes.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Toast.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>
#include <string>

namespace client {
namespace {

using engine::GameObject;

// Runs the same checks in several scenes, with the scene's name as the test parameter. The fixture
// loads that scene and keeps its Overlays root; the tests then call the static functions of
// Warning, LoaderIndicator and Toast and look beneath that root for what changed. A separate
// fixture at the end checks the order of the overlays in the login scene.
class OverlaysTest : public engine::EngineFixture,
                     public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene(GetParam());
        StepFrames(1);
        overlays = GameObject::Find("Overlays");
        ASSERT_NE(overlays, nullptr);
    }
    // googletest's ASSERT macros work only in functions returning void, so a missing part is
    // recorded with EXPECT, which names the path.
    GameObject* Part(const char* path) const {
        GameObject* part = overlays->FindChild(path);
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
    std::string Text(const char* path) const {
        return Part(path)->GetComponent<engine::Label>()->text;
    }

    GameObject* overlays = nullptr;
};

// activeSelf is read on the inner object that is switched on and off, such as Warning/Panel, and
// not on the overlay's own root.
TEST_P(OverlaysTest, StartHiddenAboveTheScene) {
    for (const char* path : {"Warning/Panel", "Loader/Busy", "Toast/Message"})
        EXPECT_FALSE(Part(path)->activeSelf()) << path;
    // The order must be strictly greater, since equal values would not put the overlays above the
    // scene's canvas.
    EXPECT_GT(overlays->GetComponent<engine::Canvas>()->sortingOrder,
              GameObject::Find("Canvas")->GetComponent<engine::Canvas>()->sortingOrder);
}

TEST_P(OverlaysTest, TheWarningBoxShowsItsMessageUntilClosed) {
    Warning::Show("The table is gone");
    EXPECT_TRUE(Part("Warning/Panel")->activeSelf());
    EXPECT_EQ(Text("Warning/Panel/Box/Message"), "The table is gone");
    ASSERT_TRUE(Click(Part("Warning/Panel/Box/Close")));
    EXPECT_FALSE(Part("Warning/Panel")->activeSelf());
    // The log is checked as well, so a Show that reported finding no box fails here.
    EXPECT_FALSE(Logged("no warning box"));
}

TEST_P(OverlaysTest, TheLoaderAndTheToastShowAndGo) {
    LoaderIndicator::showLoader();
    EXPECT_TRUE(Part("Loader/Busy")->activeSelf());
    LoaderIndicator::hideLoader();
    EXPECT_FALSE(Part("Loader/Busy")->activeSelf());

    Toast::Show("Chips sent");
    EXPECT_TRUE(Part("Toast/Message")->activeSelf());
    EXPECT_EQ(Text("Toast/Message/Text"), "Chips sent");
    // The toast has no call to hide it here: it must go by itself within 1.4 seconds of engine
    // time.
    AdvanceSeconds(1.4);
    EXPECT_FALSE(Part("Toast/Message")->activeSelf());
}

// Three parameterised tests over four scenes make twelve runs.
INSTANTIATE_TEST_SUITE_P(Scenes, OverlaysTest,
                         ::testing::Values("Splash", "Login", "Lobby", "Gameplay"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // googletest needs unique names of letters, digits and underscores
                             // here; the scene names qualify as they stand.
                             return std::string(info.param);
                         });

class LoginOverlaysTest : public engine::EngineFixture {};

TEST_F(LoginOverlaysTest, TheUpgradePromptLiesBeneathTheSharedOverlays) {
    Scenes::RegisterAll();
    engine::SceneManager::LoadScene("Login");
    StepFrames(1);
    GameObject* overlays = GameObject::Find("Overlays");
    ASSERT_NE(overlays, nullptr);
    // Index 0 is what the test takes as beneath: siblings added later draw over earlier ones, so
    // the prompt has to stay the first child.
    EXPECT_EQ(overlays->GetChild(0)->name, "UpgradeGame");
    EXPECT_FALSE(overlays->GetChild(0)->activeSelf());
}

} // namespace
} // namespace client
