// Forms and pop-ups through the input module: Tab order and Return on a form, and an open
// pop-up (ModalLayer) that takes every click, key and typed character from what lies below it.
#include "engine/ui/Form.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModalLayer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Sends a full press and release, so no key is left held for the next step.
void Key(KeyCode key, KeyModifiers modifiers = {}) {
    InputModule::KeyDown(key, modifiers);
    InputModule::KeyUp(key);
}

GameObject* Box(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->rectTransform.SetSize(size.x, size.y);
    go->anchoredPosition(at);
    return go;
}

// Three fields ("a", "b", "c") stacked above a button, in an object centred at `at`.
struct Sheet {
    Form* form = nullptr;
    std::vector<InputField*> fields;
    Button* button = nullptr;
    int presses = 0;
    Subscription pressed;

    Sheet(GameObject* parent, const std::string& name, Vector2 at) {
        GameObject* root = Box(parent, name, at, {300, 260});
        form = root->AddComponent<Form>();
        // The fields sit at y 90, 30 and -30. At 50 high they leave gaps of 10, and the button at
        // -100 stays clear of the last one.
        for (int i = 0; i < 3; ++i) {
            // Named "a", "b" and "c" by index; Focused returns these names.
            auto* field = Box(root, std::string(1, char('a' + i)), {0, 90.0f - 60 * i}, {280, 50})
                              ->AddComponent<InputField>();
            fields.push_back(field);
            // The order of this list is the order in which Tab visits the fields.
            form->fields.emplace_back(field);
        }
        GameObject* go = Box(root, "Button", {0, -100}, {280, 50});
        go->AddComponent<Image>();
        button = go->AddComponent<Button>();
        // The handler holds this pointer, so a Sheet must stay where it was built and not be
        // copied or moved.
        pressed = button->onClick.Subscribe([this] { ++presses; });
        // Return in one of the fields presses this button.
        form->submitButton = button;
    }
};

class FormTest : public EngineFixture {
protected:
    GameObject* canvas = nullptr;

    FormTest() {
        // Tests that need two sheets put them at x -200 and 200. At 300 wide they fit side by side
        // on this screen without touching.
        Screen::SetSize(800, 600);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The members of a derived fixture, such as the sheet in PopupTest, are destroyed before this
    // body runs, so their subscriptions have ended when the engine shuts down.
    ~FormTest() override { ShutdownEngine(); }

    // Gives the name of the focused field, or an empty string when nothing has the focus.
    static std::string Focused() {
        InputField* field = InputModule::focusedField();
        return field != nullptr ? field->gameObject()->name : "";
    }
};

TEST_F(FormTest, TabAndShiftTabGoThroughTheFieldsInOrderAndWrap) {
    Sheet sheet(canvas, "Sheet", {0, 0});
    InputModule::Focus(sheet.fields[0]);
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        Key(KeyCode::Tab);
        order.push_back(Focused());
    }
    for (int i = 0; i < 2; ++i) {
        Key(KeyCode::Tab, {.shift = true});
        order.push_back(Focused());
    }
    // Starting from "a", the third Tab wraps from "c" to "a", and the first Shift+Tab wraps back
    // to "c".
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "c", "b"}));
}

TEST_F(FormTest, TabSelectsTheTextOfTheFieldItReaches) {
    Sheet sheet(canvas, "Sheet", {0, 0});
    sheet.fields[1]->text("old");
    InputModule::Focus(sheet.fields[0]);
    Key(KeyCode::Tab);
    // The typed text replaces "old" because Tab selected it; with a bare caret both would remain
    // in the field.
    InputModule::TextInput("new");
    EXPECT_EQ(sheet.fields[1]->text(), "new");
}

TEST_F(FormTest, TabSkipsFieldsThatTakeNoInput) {
    Sheet sheet(canvas, "Sheet", {0, 0});
    // Two ways to be passed over: a field that is not interactable, and one whose object is
    // inactive.
    sheet.fields[1]->interactable = false;
    sheet.fields[2]->gameObject()->SetActive(false);
    InputModule::Focus(sheet.fields[0]);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "a") << "the only field that takes input keeps the focus";
    // Now "c" can be reached again while "b" is still skipped, so Tab goes from "a" straight to
    // "c".
    sheet.fields[2]->gameObject()->SetActive(true);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "c");
}

TEST_F(FormTest, TabWithNothingFocusedEntersTheFirstFormAndShiftTabTheLast) {
    Sheet first(canvas, "First", {-200, 0});
    Sheet second(canvas, "Second", {200, 0});
    Key(KeyCode::Tab);
    EXPECT_EQ(InputModule::focusedField(), first.fields[0]);
    // Clears the focus, so Shift+Tab also starts from nothing. It enters the second form at its
    // last field.
    InputModule::Focus(nullptr);
    Key(KeyCode::Tab, {.shift = true});
    EXPECT_EQ(InputModule::focusedField(), second.fields[2]);
}

// Every field of a screen is reachable from the keyboard: past a form's end Tab goes on into
// the next form, and round from the last form to the first.
TEST_F(FormTest, TabGoesOnFromTheEndOfOneFormIntoTheNextAndRound) {
    Sheet first(canvas, "First", {-200, 0});
    Sheet second(canvas, "Second", {200, 0});
    InputModule::Focus(first.fields[2]);
    Key(KeyCode::Tab);
    EXPECT_EQ(InputModule::focusedField(), second.fields[0]);
    // Going back over the same border lands on the last field of the first form, not on its first.
    Key(KeyCode::Tab, {.shift = true});
    EXPECT_EQ(InputModule::focusedField(), first.fields[2]);
    // Tests the outer border, where Tab goes from the last form round to the first and Shift+Tab
    // undoes it.
    InputModule::Focus(second.fields[2]);
    Key(KeyCode::Tab);
    EXPECT_EQ(InputModule::focusedField(), first.fields[0]);
    Key(KeyCode::Tab, {.shift = true});
    EXPECT_EQ(InputModule::focusedField(), second.fields[2]);
}

TEST_F(FormTest, ReturnSubmitsTheFormOfTheFocusedFieldAndKeepsTheFocus) {
    Sheet first(canvas, "First", {-200, 0});
    Sheet second(canvas, "Second", {200, 0});
    int submitted = 0;
    auto sub = second.form->onSubmit.Subscribe([&] { ++submitted; });
    InputModule::Focus(second.fields[1]);
    Key(KeyCode::Return);
    // One Return both presses the button and raises onSubmit, on the form that owns the focused
    // field. The other form is untouched.
    EXPECT_EQ(second.presses, 1);
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(first.presses, 0);
    EXPECT_TRUE(second.fields[1]->isFocused());

    // The focus is still in the second form, so this Return goes to the same button, which now
    // refuses it.
    second.button->interactable = false;
    Key(KeyCode::Return);
    EXPECT_EQ(second.presses, 1) << "a button that takes no input is not pressed";
}

TEST_F(FormTest, ReturnInAFieldOfNoFormEndsItsEdit) {
    // Not listed in the fields of a form, so Return has nothing to submit. It ends the edit
    // instead, which gives up the focus and reports the text.
    auto* loose = Box(canvas, "Loose", {0, 250}, {200, 40})->AddComponent<InputField>();
    std::vector<std::string> ended;
    auto sub = loose->onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });
    InputModule::Focus(loose);
    InputModule::TextInput("hi");
    Key(KeyCode::Return);
    EXPECT_FALSE(loose->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hi"}));
}

// A pop-up over the sheet: a shade over the whole screen, or only a box, with a modal layer.
class PopupTest : public FormTest {
protected:
    // Can use canvas here because the base constructor has already run. The sheet is thus created
    // before the pop-up and lies below it.
    Sheet sheet{canvas, "Sheet", {0, 0}};
    GameObject* popup = nullptr;
    Button* ok = nullptr;
    int oks = 0;
    Subscription okSub;

    // Tests call this themselves, so they can set up the focus and text of the sheet before the
    // pop-up appears.
    void Open(Vector2 size) {
        popup = Box(canvas, "Popup", {0, 200}, size);
        popup->AddComponent<Image>();
        popup->AddComponent<ModalLayer>();
        GameObject* go = Box(popup, "Ok", {0, 0}, {100, 40});
        go->AddComponent<Image>();
        ok = go->AddComponent<Button>();
        okSub = ok->onClick.Subscribe([this] { ++oks; });
    }
    // Clicks aim at the laid-out screen position, so the tests need no pixel coordinates.
    Vector2 Centre(Component* c) const { return Layout::ScreenRect(*c->gameObject()).center(); }
};

TEST_F(PopupTest, AClickBesideAnOpenPopUpReachesNothingBelowIt) {
    Open({300, 100}); // a box that does not cover the sheet
    ClickAt(Centre(sheet.button));
    ClickAt(Centre(sheet.fields[0]));
    EXPECT_EQ(sheet.presses, 0);
    EXPECT_EQ(InputModule::focusedField(), nullptr);
    // Null even though the pop-up's box is elsewhere: the modal layer blocks what is below it over
    // the whole screen, not just under its own rect.
    EXPECT_EQ(InputModule::Raycast(Centre(sheet.button)), nullptr);
    ClickAt(Centre(ok));
    EXPECT_EQ(oks, 1) << "the pop-up's own button works";

    // Deactivating the pop-up is enough to lift the block.
    popup->SetActive(false);
    ClickAt(Centre(sheet.button));
    EXPECT_EQ(sheet.presses, 1) << "closed, it takes nothing";
}

TEST_F(PopupTest, KeysAndTextGoNowhereBelowAnOpenPopUpAndTheFocusWaits) {
    InputModule::Focus(sheet.fields[0]);
    InputModule::TextInput("ab");
    Open({300, 100});
    // This text and the three keys below are dropped, not queued; otherwise the field would change
    // here or once the pop-up closes.
    InputModule::TextInput("c");
    Key(KeyCode::Backspace);
    Key(KeyCode::Tab);
    Key(KeyCode::Return);
    EXPECT_EQ(sheet.fields[0]->text(), "ab");
    EXPECT_EQ(sheet.presses, 0);
    // No field receives keys while the pop-up is open, yet the focus itself stays on the sheet's
    // field, as the next check shows.
    EXPECT_EQ(InputModule::keyTarget(), nullptr);
    ClickAt(Centre(ok));
    EXPECT_TRUE(sheet.fields[0]->isFocused()) << "a press on the pop-up keeps the focus below";

    popup->SetActive(false);
    // Typing resumes in the same field without a new click, after the "ab" entered before.
    InputModule::TextInput("c");
    EXPECT_EQ(sheet.fields[0]->text(), "abc");
}

TEST_F(PopupTest, TabReachesOnlyTheFormsOfThePopUp) {
    Open({300, 200});
    Sheet inner(popup, "Inner", {0, 0});
    // Nothing has the focus. Without the pop-up, Tab would enter the sheet, whose form was created
    // first; here it goes to the form inside the pop-up.
    Key(KeyCode::Tab);
    EXPECT_EQ(InputModule::focusedField(), inner.fields[0]);
    Key(KeyCode::Return);
    EXPECT_EQ(inner.presses, 1);
    EXPECT_EQ(sheet.presses, 0);
}

TEST_F(PopupTest, WhatIsDrawnAboveThePopUpStillTakesClicks) {
    // Centred at y 200 and 1000 high, it reaches from -300 to 700 and so covers the full height of
    // the 600 high screen.
    Open({800, 1000});
    GameObject* top = GameObject::Create("Top");
    // A higher sorting order draws this canvas above the one with the pop-up, so the modal layer
    // does not block it.
    top->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* go = Box(top, "Toast", {0, -250}, {200, 40});
    go->AddComponent<Image>();
    EXPECT_EQ(InputModule::Raycast(Layout::ScreenRect(*go).center()), go);
    // Here the pop-up does lie over the button, so the raycast returns the pop-up itself. Beside a
    // small box it returns null.
    EXPECT_EQ(InputModule::Raycast(Centre(sheet.button))->name, "Popup")
        << "the pop-up's own rect is hit before anything below";
}

} // namespace
