// The sign-in and sign-up panels as forms: Tab goes through their fields in order, Return
// presses their button, each field takes at most what the server accepts, the password can be
// shown in clear, and the pop-ups over the screen take its input.
#include "client/scenes/Scenes.h"
#include "client/scenes/login/FieldLimits.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Clipboard.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "server/accounts/FieldRules.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace client {
namespace {

using engine::GameObject;
using engine::InputField;
using engine::InputModule;
using engine::KeyCode;
using Limits = login::FieldLimits;

// Drives the login scene with simulated keys, typed text and clicks, then reads the fields, the
// focus and the click counters to see what the panels did. The fixture loads the scene afresh for
// each test, and the tests reach its widgets by paths beneath the canvas. Keys and typed text go
// through InputModule's static functions, so the focused field decides where they land, and tests
// that type focus a field first. Field sizes are held to one table of limits, which a separate
// test compares with the server's constants.
void Key(KeyCode key, engine::KeyModifiers modifiers = {}) {
    InputModule::KeyDown(key, modifiers);
    InputModule::KeyUp(key);
}

class LoginFormsTest : public engine::EngineFixture {
protected:
    // The screen size is fixed first because some tests click at points computed from the layout.
    // Scenes must be registered before one can be loaded by name, and one frame runs before the
    // canvas is looked up.
    void SetUp() override {
        engine::Screen::SetSize(800, 600);
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene("Login");
        StepFrames(1);
        canvas = GameObject::Find("Canvas");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // canvas without checking it.
        ASSERT_NE(canvas, nullptr);
    }
    // The destructor body runs before the members are destroyed, so the engine shuts down while
    // the counters its click handlers write to still exist.
    ~LoginFormsTest() override { ShutdownEngine(); }

    // Gives null both when the path names nothing and when the object there has no InputField.
    InputField* Field(const std::string& path) const {
        GameObject* o = canvas->FindChild(path);
        return o != nullptr ? o->GetComponent<InputField>() : nullptr;
    }
    engine::Button* ButtonAt(const std::string& path) const {
        GameObject* o = canvas->FindChild(path);
        return o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
    }
    // The parent's name is part of the result because both panels have a Username and a Password,
    // so "LoginPanel/Password" and "SignUpPanel/Password" stay distinct. With no field focused the
    // result is empty.
    static std::string Focused() {
        InputField* field = InputModule::focusedField();
        if (field == nullptr)
            return "";
        return field->gameObject()->parent()->name + "/" + field->gameObject()->name;
    }
    // Starts counting the clicks of a button and returns the counter's index: 0 for the first call
    // in a test, 1 for the second. Tests read the count as *counters[index].
    int Presses(const std::string& path) {
        engine::Button* button = ButtonAt(path);
        EXPECT_NE(button, nullptr) << path;
        // Each count has its own heap allocation because the handler keeps a raw pointer to it. A
        // second call may make the vector reallocate, which moves the unique_ptrs but not the ints
        // they own.
        counters.push_back(std::make_unique<int>(0));
        int* count = counters.back().get();
        subscriptions.push_back(button->onClick.Subscribe([count] { ++*count; }));
        return static_cast<int>(counters.size()) - 1;
    }

    GameObject* canvas = nullptr;
    std::vector<std::unique_ptr<int>> counters;
    std::vector<engine::Subscription> subscriptions;
};

// Nine stops are recorded: three Tabs from a screen where the test has focused nothing, five more
// from the sign-up user name, and one backwards. The fifth of the second run wraps from Referral
// to the login user name, and Shift+Tab wraps back over the same edge.
TEST_F(LoginFormsTest, TabGoesThroughEveryFieldOfTheScreenInOrder) {
    Key(KeyCode::Tab);
    std::vector<std::string> order{Focused()};
    Key(KeyCode::Tab);
    order.push_back(Focused());
    Key(KeyCode::Tab);
    order.push_back(Focused());
    // Setting the focus outright gives the second run a known start, so a wrong stop among the
    // first three Tabs does not shift the later ones.
    InputModule::Focus(Field("SignUpPanel/Username"));
    for (int i = 0; i < 5; ++i) {
        Key(KeyCode::Tab);
        order.push_back(Focused());
    }
    Key(KeyCode::Tab, {.shift = true});
    order.push_back(Focused());
    EXPECT_EQ(order, (std::vector<std::string>{
                         "LoginPanel/Username", "LoginPanel/Password", "SignUpPanel/Username",
                         "SignUpPanel/Password", "SignUpPanel/Email", "SignUpPanel/Phone",
                         "SignUpPanel/Referral", "LoginPanel/Username", "SignUpPanel/Referral"}));
}

// The counters are never reset, so the login count staying at 1 after the second Return shows that
// the sign-up form's Return leaves the other button alone. Phone is not the last field of its
// form, so Return has to work from the middle too.
TEST_F(LoginFormsTest, ReturnPressesTheButtonOfTheFormBeingFilled) {
    const int login = Presses("LoginPanel/LoginButton");
    const int signUp = Presses("SignUpPanel/SignUpButton");
    InputModule::Focus(Field("LoginPanel/Password"));
    Key(KeyCode::Return);
    EXPECT_EQ(*counters[login], 1);
    EXPECT_EQ(*counters[signUp], 0);
    InputModule::Focus(Field("SignUpPanel/Phone"));
    Key(KeyCode::Return);
    EXPECT_EQ(*counters[login], 1);
    EXPECT_EQ(*counters[signUp], 1);
}

TEST_F(LoginFormsTest, EachFieldTakesAtMostWhatTheServerAccepts) {
    struct Case {
        const char* path;
        int limit;
    };
    auto clipboard = std::make_shared<engine::MemoryClipboard>();
    // The pasted text has to be longer than the largest limit: with a limit above 300 the paste
    // could not fill the field and the size check would fail.
    clipboard->text = std::string(300, '7');
    engine::Clipboard::Set(clipboard);
    for (const Case& c :
         {Case{"LoginPanel/Username", Limits::kUserName},
          Case{"LoginPanel/Password", Limits::kPassword},
          Case{"SignUpPanel/Username", Limits::kUserName},
          Case{"SignUpPanel/Password", Limits::kPassword},
          Case{"SignUpPanel/Email", Limits::kEmail}, Case{"SignUpPanel/Phone", Limits::kPhone},
          Case{"SignUpPanel/Referral", Limits::kReferral}}) {
        // The trace adds the path to failures inside the loop, whose messages would otherwise look
        // alike for every field.
        SCOPED_TRACE(c.path);
        InputField* field = Field(c.path);
        ASSERT_NE(field, nullptr);
        InputModule::Focus(field);
        // The expected size is exactly the limit, so an overlong paste must be cut to fit;
        // refusing it whole would leave the field empty and fail.
        Key(KeyCode::V, {.control = true});
        EXPECT_EQ(field->text().size(), static_cast<std::size_t>(c.limit));
        InputModule::TextInput("8");
        EXPECT_EQ(field->text().size(), static_cast<std::size_t>(c.limit)) << "typing stops too";
    }
}

// The test above shows that the fields obey FieldLimits, and this one ties FieldLimits to the
// server's rules. Both are needed: if a limit changes on one side only, the fields would still
// match the client's table and just this test would fail.
TEST_F(LoginFormsTest, TheLimitsAreTheServersRules) {
    EXPECT_EQ(Limits::kUserName, int(server::FieldRules::kUserNameMax));
    EXPECT_EQ(Limits::kPassword, int(server::FieldRules::kPasswordMax));
    EXPECT_EQ(Limits::kEmail, int(server::FieldRules::kEmailMax));
    EXPECT_EQ(Limits::kPhone, int(server::FieldRules::kPhoneMax));
    EXPECT_EQ(Limits::kReferral, int(server::FieldRules::kReferralMax));
}

// The reveal button is a toggle: the first click turns the six asterisks into "s3cret" and the
// second turns them back. The sprite changes along with the text, "icon_eye_off" while the
// password is readable and "icon_eye" while it is masked.
TEST_F(LoginFormsTest, ThePasswordShowsInClearWhileItsButtonSaysSoAndTheFocusStays) {
    for (const char* path : {"LoginPanel/Password", "SignUpPanel/Password"}) {
        SCOPED_TRACE(path);
        InputField* field = Field(path);
        GameObject* reveal = field->gameObject()->FindChild("Reveal");
        ASSERT_NE(reveal, nullptr);
        InputModule::Focus(field);
        InputModule::TextInput("s3cret");
        EXPECT_EQ(field->displayText(), "******");
        // ClickAt is given a point and not an object, so the click has to find the button lying
        // over the field, as a real pointer would.
        ClickAt(engine::Layout::ScreenRect(*reveal).center());
        EXPECT_EQ(field->displayText(), "s3cret");
        EXPECT_EQ(reveal->GetComponent<engine::Image>()->sprite, "icon_eye_off");
        EXPECT_TRUE(field->isFocused()) << "the button lies inside the field";
        ClickAt(engine::Layout::ScreenRect(*reveal).center());
        EXPECT_EQ(field->displayText(), "******");
        EXPECT_EQ(reveal->GetComponent<engine::Image>()->sprite, "icon_eye");
    }
}

// While the box is open, a click, a typed letter, Tab and Return are each tried, and none may
// reach the form: the count stays 0, the text stays "ravi" and the focus does not move.
TEST_F(LoginFormsTest, TheWarningBoxTakesTheScreensInput) {
    const int login = Presses("LoginPanel/LoginButton");
    InputField* name = Field("LoginPanel/Username");
    InputModule::Focus(name);
    InputModule::TextInput("ravi");
    Warning::Show("Wrong password");
    // The same point is clicked with the box open and again once it is closed. The second click
    // counts, which shows that the first was held back by the box and had not simply missed the
    // button.
    const engine::Vector2 button =
        engine::Layout::ScreenRect(*canvas->FindChild("LoginPanel/LoginButton")).center();
    ClickAt(button);
    InputModule::TextInput("x");
    Key(KeyCode::Tab);
    Key(KeyCode::Return);
    EXPECT_EQ(*counters[login], 0);
    EXPECT_EQ(name->text(), "ravi");
    EXPECT_EQ(Focused(), "LoginPanel/Username");

    // The box hangs under the separate Overlays root, so its close button cannot be found through
    // the login canvas.
    GameObject* close = GameObject::Find("Overlays")->FindChild("Warning/Panel/Box/Close");
    ClickAt(engine::Layout::ScreenRect(*close).center());
    // No field is focused again here. The letter lands in the user name only because the focus
    // stayed there while the box was open.
    InputModule::TextInput("x");
    EXPECT_EQ(name->text(), "ravix") << "closed, the field below takes the keys again";
    ClickAt(button);
    EXPECT_EQ(*counters[login], 1);
}

} // namespace
} // namespace client
