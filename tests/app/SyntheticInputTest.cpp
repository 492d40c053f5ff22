/*
 * Drives a headless app through SDL's event queue and checks how its widgets and its main loop
 * respond. The fixture starts the app, loads a scene of widgets and runs one frame. A test then
 * takes a screen point from a widget's laid-out rectangle, pushes events there and calls Frame,
 * which reads them, before it looks at the widget.
 */
#include "App.h"
#include "PixelProbe.h"
#include "SdlEvents.h"
#include "client/scenes/SceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using client::SceneBuilder;
using test::PushClick;
using test::PushKey;
using test::PushText;

// SDL events pushed as the window system would, through the app's own event loop.
class SyntheticInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = test::TempFolder("input");
        AppOptions options;
        options.headless = true;
        options.dataDir = dir + "/data";
        options.configDir = dir + "/config";
        app_ = std::make_unique<App>(options);
        std::string error;
        ASSERT_TRUE(app_->Start(error)) << error;
        // The widget pointers are filled in when this builder runs, so they are null until the
        // scene has been loaded.
        engine::SceneManager::Register("Widgets", [this] {
            engine::GameObject* canvas = SceneBuilder::Canvas("Canvas");
            button_ = SceneBuilder::Button(canvas, "Button", "Press", {-400, 200}, {200, 60},
                                           SceneBuilder::Hex(0x2E7D32));
            clickSubscription_ = button_->onClick.Subscribe([this] { ++clicks_; });
            toggle_ = SceneBuilder::Panel(canvas, "Toggle", {-400, 100}, {200, 40})
                          ->AddComponent<engine::Toggle>();
            slider_ = SceneBuilder::Panel(canvas, "Slider", {0, 100}, {400, 40})
                          ->AddComponent<engine::Slider>();
            field_ = SceneBuilder::Panel(canvas, "Field", {0, 0}, {400, 50})
                         ->AddComponent<engine::InputField>();
            dropdown_ = SceneBuilder::Panel(canvas, "Dropdown", {0, -100}, {300, 50})
                            ->AddComponent<engine::Dropdown>();
            dropdown_->AddOptions({"Classic", "NoLimit", "Private"});
        });
        engine::SceneManager::LoadScene("Widgets");
        ASSERT_TRUE(app_->Frame());
    }

    // The fractions run from the rectangle's x, y corner and may go past 1: an fy of 2.0 lands a
    // full widget height beyond the far edge, which the first test uses to miss the button.
    static engine::Vector2 Point(engine::Component* c, float fx = 0.5f, float fy = 0.5f) {
        const engine::Rect r = engine::Layout::ScreenRect(*c->gameObject());
        return {r.x + r.width * fx, r.y + r.height * fy};
    }
    std::unique_ptr<App> app_;
    engine::Subscription clickSubscription_;
    engine::Button* button_ = nullptr;
    engine::Toggle* toggle_ = nullptr;
    engine::Slider* slider_ = nullptr;
    engine::InputField* field_ = nullptr;
    engine::Dropdown* dropdown_ = nullptr;
    int clicks_ = 0;
};

// The slider takes its value from where along its width the click lands, so a point at three
// quarters gives about 0.75. All three clicks are handled within a single frame.
TEST_F(SyntheticInputTest, ClicksAtWidgetPositionsOperateThem) {
    PushClick(Point(button_));
    PushClick(Point(toggle_, 0.1f));
    PushClick(Point(slider_, 0.75f));
    ASSERT_TRUE(app_->Frame());
    EXPECT_EQ(clicks_, 1);
    EXPECT_TRUE(toggle_->isOn());
    EXPECT_NEAR(slider_->value(), 0.75f, 0.06f);

    PushClick(Point(button_, 0.5f, 2.0f));
    ASSERT_TRUE(app_->Frame());
    EXPECT_EQ(clicks_, 1) << "a click beside the button misses it";
}

// One frame reads all the events in order: the click has to focus the field before the text
// arrives, and the backspace then takes "Ravi" to "Rav".
TEST_F(SyntheticInputTest, TypedTextAndBackspaceGoToTheClickedField) {
    PushClick(Point(field_));
    PushText("Ravi");
    PushKey(SDLK_BACKSPACE);
    ASSERT_TRUE(app_->Frame());
    EXPECT_TRUE(field_->isFocused());
    EXPECT_EQ(field_->text(), "Rav");
}

// Counted in field heights from the top, the field covers 0 to 1, the first option 1 to 2 and the
// second 2 to 3, so 2.5 picks index 1.
TEST_F(SyntheticInputTest, OpenDropdownListTakesTheNextClick) {
    PushClick(Point(dropdown_));
    ASSERT_TRUE(app_->Frame());
    ASSERT_TRUE(dropdown_->expanded());
    // The open list hangs below the field, one row per option.
    PushClick(Point(dropdown_, 0.5f, 2.5f));
    ASSERT_TRUE(app_->Frame());
    EXPECT_EQ(dropdown_->value(), 1);
    EXPECT_FALSE(dropdown_->expanded());
    EXPECT_EQ(clicks_, 0);
}

// The release arrives in the same frame as the press, yet GetKeyDown still reports the key for
// that frame and no longer for the next.
TEST_F(SyntheticInputTest, EscapeIsTheBackKey) {
    PushKey(SDLK_ESCAPE);
    ASSERT_TRUE(app_->Frame());
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    ASSERT_TRUE(app_->Frame());
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

// Frame answers false for the frame that reads the quit event, and again if it is called once
// more.
TEST_F(SyntheticInputTest, WindowCloseStopsTheAppAfterOneLastFrame) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(app_->Frame());
    EXPECT_FALSE(app_->Frame());
}

} // namespace
} // namespace app
