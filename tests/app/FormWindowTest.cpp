// The sign-in screen in the real window (a display is needed; scripts/test.sh starts Xvfb),
// driven by SDL events as the window system sends them: Tab order and Return on both forms,
// caret and selection editing, the desktop clipboard with the fields' limits, and an open
// pop-up that lets no click through.
#include "App.h"
#include "FrontEnd.h"
#include "PixelProbe.h"
#include "SdlEvents.h"
#include "client/scenes/login/FieldLimits.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextMetrics.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace app {
namespace {

using Limits = client::login::FieldLimits;
using test::PushClick;
using test::PushClickOn;
using test::PushKey;
using test::PushText;

// Each test starts with a fresh app showing the Login scene. Tests push SDL events and then call
// Frame, which lets the app take them; results are read only after that. Several events may wait
// for one frame and are handled in the order they were pushed.
class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::TempFolder("forms");
        AppOptions options;
        options.dataDir = dir_ + "/data";
        options.configDir = dir_ + "/config";
        options.size = {800, 600};
#ifdef __SANITIZE_ADDRESS__
        // As in AppWindowTest: the sanitizer build keeps video up to the end.
        static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        (void)videoKept;
#endif
        app_ = std::make_unique<App>(options);
        std::string error;
        if (!app_->Start(error)) {
            // Only errors that speak of the display or the window skip the test; another reason
            // for not starting is a failure.
            if (error.find("display") != std::string::npos ||
                error.find("window") != std::string::npos)
                GTEST_SKIP() << "no display to open a window on: " << error;
            FAIL() << error;
        }
        ASSERT_NE(app_->frontEnd().window(), nullptr);
        engine::SceneManager::LoadScene("Login");
        // One frame runs before the canvas is looked up, and so before a test asks for the place
        // of an object on the screen.
        ASSERT_TRUE(app_->Frame());
        canvas_ = engine::GameObject::Find("Canvas");
        ASSERT_NE(canvas_, nullptr);
    }

    engine::GameObject& Object(const std::string& path) const {
        engine::GameObject* object = canvas_->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    engine::InputField& Field(const std::string& path) const {
        return *Object(path).GetComponent<engine::InputField>();
    }
    // Counts the presses of a button from here on.
    const int& Presses(const std::string& path) {
        // The handler and counts_ share the number, so the reference handed to the test stays
        // valid until the fixture goes, whatever becomes of the button.
        auto count = std::make_shared<int>(0);
        subscriptions_.push_back(
            Object(path).GetComponent<engine::Button>()->onClick.Subscribe([count] { ++*count; }));
        counts_.push_back(count);
        return *count;
    }
    static std::string Focused() {
        // Gives the panel and the field, as in "LoginPanel/Username", since both forms have a
        // field called Username. Empty when no field has the focus.
        const engine::InputField* field = engine::InputModule::focusedField();
        return field ? field->gameObject()->parent()->name + "/" + field->gameObject()->name : "";
    }
    // Text with the caret ('|') and the selection's other end ('^').
    static std::string Marked(const engine::InputField& field) {
        std::string out = field.text();
        const std::size_t caret = field.caretPosition(), anchor = field.selectionAnchor();
        out.insert(std::max(caret, anchor), 1, anchor > caret ? '^' : '|');
        if (caret != anchor)
            out.insert(std::min(caret, anchor), 1, caret < anchor ? '|' : '^');
        return out;
    }
    void Frame() {
        ASSERT_TRUE(app_->Frame());
    }

    std::string dir_;
    // Members are destroyed in reverse order, so the subscriptions declared below are dropped
    // while the app still exists.
    std::unique_ptr<App> app_;
    engine::GameObject* canvas_ = nullptr;
    std::vector<std::shared_ptr<int>> counts_;
    std::vector<engine::Subscription> subscriptions_;
};

TEST_F(FormWindowTest, TabAndShiftTabFollowEachFormAndReturnPressesItsButton) {
    const int& login = Presses("LoginPanel/LoginButton");
    const int& signUp = Presses("SignUpPanel/SignUpButton");
    std::vector<std::string> order;
    // Nothing has been clicked yet, so this Tab has to find the first field of the login form by
    // itself.
    PushKey(SDLK_TAB);
    Frame();
    order.push_back(Focused());
    PushText("ravi");
    PushKey(SDLK_TAB);
    Frame();
    order.push_back(Focused());
    PushKey(SDLK_TAB, KMOD_LSHIFT);
    Frame();
    order.push_back(Focused());
    // The focus is back on the user name, so Return is pressed from a field and not from the
    // button.
    PushKey(SDLK_RETURN);
    Frame();
    EXPECT_EQ(login, 1);
    EXPECT_EQ(Field("LoginPanel/Username").text(), "ravi");

    PushClickOn(Object("SignUpPanel/Username"));
    // The five Tabs go one step beyond Referral and the Shift+Tab comes back to it. Left Shift was
    // used above and right Shift here, so both are covered.
    for (int i = 0; i < 5; ++i)
        PushKey(SDLK_TAB);
    PushKey(SDLK_TAB, KMOD_RSHIFT);
    Frame();
    order.push_back(Focused());
    // The keypad's Enter has to act like Return. The counts afterwards show that it pressed only
    // the button of its own form.
    PushKey(SDLK_KP_ENTER);
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"LoginPanel/Username", "LoginPanel/Password",
                                               "LoginPanel/Username", "SignUpPanel/Referral"}));
    EXPECT_EQ(signUp, 1);
    EXPECT_EQ(login, 1);
}

TEST_F(FormWindowTest, TheCaretAndTheSelectionEditWhereTheKeysAndTheMouseSay) {
    engine::InputField& field = Field("SignUpPanel/Email");
    PushClickOn(Object("SignUpPanel/Email"));
    PushText("ravi@mail.com");
    PushKey(SDLK_LEFT, KMOD_LCTRL); // a whole word: the address has no space, so all of it
    // The caret is at 0 now, and four steps with Shift leave the anchor there and move the caret
    // to 4, so "ravi" is selected.
    PushKey(SDLK_RIGHT, KMOD_LSHIFT);
    PushKey(SDLK_RIGHT, KMOD_LSHIFT);
    PushKey(SDLK_RIGHT, KMOD_LSHIFT);
    PushKey(SDLK_RIGHT, KMOD_LSHIFT);
    Frame();
    EXPECT_EQ(Marked(field), "^ravi|@mail.com");
    // The capture has to be asked for before the frame that draws it.
    app_->CaptureNextFrame(dir_ + "/selection.png");
    Frame();
    const engine::Rect r = engine::Layout::ScreenRect(*field.gameObject());
    EXPECT_GT(test::ShareOfColour(test::ReadPng(dir_ + "/selection.png"), int(r.x), int(r.y),
                                  int(r.width), int(r.height), Rgba::Hex(0xFFD3A1), 10),
              0.02)
        << "the selection is drawn";

    PushText("meera");
    PushKey(SDLK_END);
    PushKey(SDLK_LEFT);
    PushKey(SDLK_LEFT);
    PushKey(SDLK_LEFT);
    PushKey(SDLK_HOME, KMOD_LSHIFT);
    PushKey(SDLK_DELETE);
    Frame();
    EXPECT_EQ(Marked(field), "|com");

    // A click lands between the characters the renderer drew there.
    field.text("abcdef");
    // Font size and padding are in canvas units while clicks are in screen pixels, so both are
    // scaled before they are added to the field's left edge.
    const float ppu = engine::Layout::PixelsPerUnit(*field.gameObject()).x;
    const float into = engine::TextMetrics::current().Width("abc", field.fontSize * ppu);
    // One pixel beyond the width of "abc" puts the caret at 3, so Backspace takes the "c".
    PushClick({r.x + field.padding * ppu + into + 1, r.y + r.height / 2});
    PushKey(SDLK_BACKSPACE);
    Frame();
    EXPECT_EQ(Marked(field), "ab|def");
}

TEST_F(FormWindowTest, PasteThroughTheDesktopClipboardStopsAtEachFieldsLimit) {
    // 300 characters are more than each of the three limits. A paste that is too long is cut to
    // fit, not refused, and the "6" typed after it finds the field full and is dropped.
    ASSERT_EQ(SDL_SetClipboardText(std::string(300, '5').c_str()), 0) << SDL_GetError();
    for (const auto& [path, limit] : {std::pair{"LoginPanel/Username", Limits::kUserName},
                                      std::pair{"SignUpPanel/Phone", Limits::kPhone},
                                      std::pair{"SignUpPanel/Email", Limits::kEmail}}) {
        SCOPED_TRACE(path);
        PushClickOn(Object(path));
        PushKey(SDLK_v, KMOD_LCTRL);
        PushText("6");
        Frame();
        EXPECT_EQ(Field(path).text(), std::string(std::size_t(limit), '5'));
    }
    // Copying goes back to the desktop's clipboard; a hidden password never does.
    PushClickOn(Object("LoginPanel/Username"));
    // Home and two Shift+Rights select "55". Cutting them fills the clipboard and takes the user
    // name from its limit of 20 down to 18.
    PushKey(SDLK_HOME);
    PushKey(SDLK_RIGHT, KMOD_LSHIFT);
    PushKey(SDLK_RIGHT, KMOD_LSHIFT);
    PushKey(SDLK_x, KMOD_LCTRL);
    PushClickOn(Object("LoginPanel/Password"));
    PushText("hidden");
    // Selecting and copying the password must leave the clipboard as the cut above set it.
    PushKey(SDLK_a, KMOD_LCTRL);
    PushKey(SDLK_c, KMOD_LCTRL);
    Frame();
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "55");
    // SDL hands over a copy of the clipboard text, which the caller has to free with SDL_free.
    SDL_free(copied);
    EXPECT_EQ(Field("LoginPanel/Username").text().size(), 18u);
}

TEST_F(FormWindowTest, AnOpenPopUpLetsNoClickOrKeyThroughToTheScreenBelow) {
    const int& login = Presses("LoginPanel/LoginButton");
    PushClickOn(Object("LoginPanel/Username"));
    PushText("ravi");
    Frame();
    client::Warning::Show("Wrong password");
    // The pop-up gets a frame of its own before the clicks and keys that it has to stop.
    Frame();
    PushClickOn(Object("LoginPanel/LoginButton"));
    PushClickOn(Object("SignUpPanel/Email"));
    PushClickOn(Object("Language"));
    PushText("x");
    PushKey(SDLK_TAB);
    PushKey(SDLK_RETURN);
    Frame();
    EXPECT_EQ(login, 0);
    // The field keeps its focus under the pop-up although it gets no keys: the key target is null,
    // and neither the typed "x" nor the Tab had an effect.
    EXPECT_EQ(Focused(), "LoginPanel/Username");
    EXPECT_EQ(Field("LoginPanel/Username").text(), "ravi");
    EXPECT_EQ(engine::InputModule::keyTarget(), nullptr);
    EXPECT_FALSE(Object("Language").GetComponent<engine::Dropdown>()->expanded());

    // The pop-up hangs under the separate "Overlays" object, so Object(), which searches the Login
    // canvas, cannot find it.
    engine::GameObject* close =
        engine::GameObject::Find("Overlays")->FindChild("Warning/Panel/Box/Close");
    ASSERT_NE(close, nullptr);
    PushClickOn(*close);
    // Pushed in the same frame as the closing click: once that click is handled, typing goes to
    // the field that kept the focus, without another click on it.
    PushText("x");
    Frame();
    EXPECT_FALSE(close->activeInHierarchy());
    EXPECT_EQ(Field("LoginPanel/Username").text(), "ravix");
    PushClickOn(Object("LoginPanel/LoginButton"));
    Frame();
    EXPECT_EQ(login, 1);
}

} // namespace
} // namespace app
