// A text field edited through the input module as a keyboard and a mouse edit it: caret moves,
// selection, the clipboard, deletion and the limits, as a table of key scripts; then clicks
// and scrolling. Results read as text with the caret ('|') and the selection's other end ('^').
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Clipboard.h"
#include "engine/input/InputModule.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextMetrics.h"

#include <functional>
#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Caret and anchor are byte offsets into text(), and the loop runs one step past the last byte so
// that a mark at the end is printed too. With "hello world", the anchor at 6 and the caret at 11,
// the result is "hello ^world|". Without a selection both offsets are equal and only the caret is
// shown.
std::string Show(const InputField& field) {
    std::string out;
    const std::string& text = field.text();
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == field.selectionAnchor() && field.selectionAnchor() != field.caretPosition())
            out.push_back('^');
        if (i == field.caretPosition())
            out.push_back('|');
        if (i < text.size())
            out.push_back(text[i]);
    }
    return out;
}

// The modifiers go with the press only. Scripts enter characters through InputModule::TextInput
// instead, so this is for editing keys and shortcuts.
void Key(KeyCode key, KeyModifiers modifiers = {}) {
    InputModule::KeyDown(key, modifiers);
    InputModule::KeyUp(key);
}
void Ctrl(KeyCode key) {
    Key(key, {.control = true});
}
void Shift(KeyCode key) {
    Key(key, {.shift = true});
}

// Field options for one key script. The defaults give an editable field without limits, so a case
// names only what it changes.
struct Setup {
    // Decides which characters get in: Pin takes "12-34 5" as 12345. Even Standard drops line
    // breaks and tabs from a paste.
    InputField::ContentType type = InputField::ContentType::Standard;
    // Applies to the whole text and not to one insertion; 0 sets no limit. What does not fit is
    // cut from the end of the inserted text, and the text already there is kept.
    int characterLimit = 0;
    // Counts UTF-8 bytes but cuts only between characters. A limit of 8 with "ab" present takes 6
    // of 9 pasted bytes and gives "abcdefgh"; a limit of 5 takes two é of two bytes each and
    // leaves the fifth byte unused.
    int byteLimit = 0;
    bool readOnly = false;
    // Matters for Password: while false, copy and cut give nothing to the clipboard, and word
    // moves go to the ends of the text.
    bool revealed = false;
};

// One row of the table: a starting state, the keys, and the state they must lead to. Text and
// clipboard are both compared, so a row states the clipboard even when the keys should leave it
// alone.
struct KeyCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    Setup setup;
    const char* text;      // set from code: the caret starts at its end
    const char* clipboard; // before the keys
    std::function<void()> keys;
    // Written the way Show prints it, with the marks for caret and selection.
    const char* after;
    const char* clipboardAfter;
};

class TextFieldTest : public EngineFixture {
protected:
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();

    TextFieldTest() {
        // The clicks rely on this size: a centred field 50 high covers y from 275 to 325, so a
        // click at y = 300 hits its middle.
        Screen::SetSize(800, 600);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Field", canvas);
        go->rectTransform.SetSize(400, 50); // x from 200 to 600
        field = go->AddComponent<InputField>();
        // An installed clipboard goes with the engine, so a test that calls RestartEngine loses
        // this one.
        Clipboard::Set(clipboard);
    }
};

// GoogleTest builds the fixture anew for each row, so no text, caret or clipboard carries over to
// the next.
class KeyScriptTest : public TextFieldTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyScriptTest, EditsAsTheKeysSay) {
    const KeyCase& c = GetParam();
    field->contentType = c.setup.type;
    field->characterLimit = c.setup.characterLimit;
    field->byteLimit = c.setup.byteLimit;
    field->revealed = c.setup.revealed;
    field->text(c.text);
    field->readOnly = c.setup.readOnly;
    clipboard->text = c.clipboard;
    // Has to come before the keys, as an unfocused field gets none of them. Taking the focus
    // selects nothing and leaves the caret at the end: with "ab" set, typing c at once gives
    // "abc".
    InputModule::Focus(field);
    c.keys();
    EXPECT_EQ(Show(*field), c.after);
    EXPECT_EQ(clipboard->text, c.clipboardAfter);
}

using CT = InputField::ContentType;
using K = KeyCode;
// A row reads: name, options, starting text, starting clipboard, keys, expected text, expected
// clipboard. The lambda at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(Cases, KeyScriptTest,
                         ::testing::Values(KeyCase{"TypingGoesInAtTheCaret",
                                                   {},
                                                   "ad",
                                                   "",
                                                   [] {
                                                       // Moves the caret from 2 to 1, so bc goes between a
                                                       // and d and the caret ends behind it at 3.
                                                       Key(K::LeftArrow);
                                                       InputModule::TextInput("bc");
                                                   },
                                                   "abc|d",
                                                   ""},
                                           KeyCase{"ShiftHomeSelectsAndTypingReplaces",
                                                   {},
                                                   "hello",
                                                   "",
                                                   [] {
                                                       // The anchor stays at 5 while the caret goes to 0.
                                                       // The typed text then takes the place of all five
                                                       // characters and closes the selection.
                                                       Shift(K::Home);
                                                       InputModule::TextInput("bye");
                                                   },
                                                   "bye|",
                                                   ""},
                                           KeyCase{"CtrlASelectsAllAndDeleteClears",
                                                   {},
                                                   "hello",
                                                   "",
                                                   [] {
                                                       Ctrl(K::A);
                                                       // The caret is at the end, where Delete alone has
                                                       // nothing to remove; with a selection it removes
                                                       // that instead.
                                                       Key(K::Delete);
                                                   },
                                                   "|",
                                                   ""},
                                           KeyCase{"BackspaceAndDeleteAroundTheCaret",
                                                   {},
                                                   "abcd",
                                                   "",
                                                   [] {
                                                       // Two steps put the caret at 2. Backspace takes b
                                                       // and leaves the caret at 1, then Delete takes c
                                                       // without moving it.
                                                       Key(K::LeftArrow);
                                                       Key(K::LeftArrow);
                                                       Key(K::Backspace);
                                                       Key(K::Delete);
                                                   },
                                                   "a|d",
                                                   ""},
                                           KeyCase{"CtrlCCopiesTheSelection",
                                                   {},
                                                   "hello world",
                                                   "",
                                                   [] {
                                                       // Goes back one word, from 11 to 6, without
                                                       // selecting. Shift then keeps 6 as the anchor while
                                                       // End moves the caret to 11.
                                                       Ctrl(K::LeftArrow);
                                                       Shift(K::End);
                                                       Ctrl(K::C);
                                                   },
                                                   "hello ^world|",
                                                   "world"},
                                           KeyCase{"CtrlXCutsTheSelection",
                                                   {},
                                                   "hello world",
                                                   "",
                                                   [] {
                                                       // Both modifiers together select by word: the anchor
                                                       // stays at 11 and the caret goes to 6. The cut
                                                       // leaves the space in front of the word.
                                                       Key(K::LeftArrow,
                                                           {.shift = true, .control = true});
                                                       Ctrl(K::X);
                                                   },
                                                   "hello |",
                                                   "world"},
                                           KeyCase{"CtrlVPastesAtTheCaret",
                                                   {},
                                                   "ad",
                                                   "bc",
                                                   [] {
                                                       Key(K::LeftArrow);
                                                       Ctrl(K::V);
                                                   },
                                                   "abc|d",
                                                   "bc"},
                                           KeyCase{"PasteStopsAtTheByteLimit",
                                                   {.byteLimit = 8},
                                                   "ab",
                                                   "cdefghijk",
                                                   [] { Ctrl(K::V); },
                                                   "abcdefgh|",
                                                   "cdefghijk"},
                                           KeyCase{"PasteNeverSplitsACharacter",
                                                   {.byteLimit = 5},
                                                   "",
                                                   "ééé",
                                                   [] { Ctrl(K::V); },
                                                   "éé|",
                                                   "ééé"},
                                           KeyCase{"PasteStopsAtTheCharacterLimit",
                                                   {.characterLimit = 4},
                                                   "ab",
                                                   "xyz",
                                                   [] {
                                                       // With 2 of 4 characters used, two of xyz fit. The
                                                       // limit cuts the pasted text, so ab stays whole
                                                       // behind it.
                                                       Key(K::Home);
                                                       Ctrl(K::V);
                                                   },
                                                   "xy|ab",
                                                   "xyz"},
                                           KeyCase{"PasteOverASelectionHasItsRoom",
                                                   {.byteLimit = 3},
                                                   "abc",
                                                   "xyz",
                                                   [] {
                                                       // The field is full at 3 of 3 bytes, but the paste
                                                       // replaces the selection, so the selected bytes
                                                       // count as room. Measured against the old text,
                                                       // nothing of xyz would fit.
                                                       Ctrl(K::A);
                                                       Ctrl(K::V);
                                                   },
                                                   "xyz|",
                                                   "xyz"},
                                           KeyCase{"TypingStopsAtTheLimit",
                                                   {.byteLimit = 3},
                                                   "ab",
                                                   "",
                                                   [] { InputModule::TextInput("cdé"); },
                                                   "abc|",
                                                   ""},
                                           KeyCase{"PasteDropsLineBreaksAndTabs",
                                                   {},
                                                   "",
                                                   "a\nb\tc",
                                                   [] { Ctrl(K::V); },
                                                   "abc|",
                                                   "a\nb\tc"},
                                           KeyCase{"PasteKeepsWhatTheContentTypeAccepts",
                                                   {.type = CT::Pin},
                                                   "",
                                                   "12-34 5",
                                                   [] { Ctrl(K::V); },
                                                   "12345|",
                                                   "12-34 5"},
                                           KeyCase{"AHiddenPasswordGivesNothingToTheClipboard",
                                                   {.type = CT::Password},
                                                   "secret",
                                                   "before",
                                                   [] {
                                                       Ctrl(K::A);
                                                       Ctrl(K::C);
                                                       // The cut is refused as a whole: text and selection
                                                       // stay, since removing what the clipboard did not
                                                       // get would lose it.
                                                       Ctrl(K::X);
                                                   },
                                                   "^secret|",
                                                   "before"},
                                           KeyCase{"ARevealedPasswordCopies",
                                                   {.type = CT::Password, .revealed = true},
                                                   "secret",
                                                   "",
                                                   [] {
                                                       Ctrl(K::A);
                                                       Ctrl(K::C);
                                                   },
                                                   "^secret|",
                                                   "secret"},
                                           KeyCase{"AHiddenPasswordMovesByWordToItsEnds",
                                                   {.type = CT::Password},
                                                   "two words",
                                                   "",
                                                   [] {
                                                       // Goes to 0 and not to 4, where the second word
                                                       // starts; a stop there would tell where the space
                                                       // is.
                                                       Ctrl(K::LeftArrow);
                                                       InputModule::TextInput("x");
                                                   },
                                                   "x|two words",
                                                   ""},
                                           KeyCase{"AMinusSignOnlyAtTheStart",
                                                   {.type = CT::IntegerNumber},
                                                   "12",
                                                   "",
                                                   [] {
                                                       // Refused, because the caret is at 2, behind the
                                                       // digits. The same sign goes in after Home, so the
                                                       // position decides and not the character alone.
                                                       InputModule::TextInput("-");
                                                       Key(K::Home);
                                                       InputModule::TextInput("-");
                                                   },
                                                   "-|12",
                                                   ""},
                                           KeyCase{"AReadOnlyFieldCopiesButNeverChanges",
                                                   {.readOnly = true},
                                                   "fixed",
                                                   "",
                                                   [] {
                                                       Ctrl(K::A);
                                                       Ctrl(K::C);
                                                       Ctrl(K::X);
                                                       // The clipboard now holds fixed, so a paste over the
                                                       // selection would give the same letters. It would
                                                       // also close the selection, and the ^ still expected
                                                       // shows that this did not happen.
                                                       Ctrl(K::V);
                                                       Key(K::Backspace);
                                                       InputModule::TextInput("y");
                                                   },
                                                   "^fixed|",
                                                   "fixed"},
                                           KeyCase{"KeysWithoutAUseLeaveTheTextAlone",
                                                   {},
                                                   "ab",
                                                   "",
                                                   [] {
                                                       Key(K::UpArrow);
                                                       // Neither types a z nor undoes the text that was set
                                                       // from code.
                                                       Ctrl(K::Z);
                                                       Key(K::Escape);
                                                   },
                                                   "ab|",
                                                   ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The event carries the whole text after the edit. Pasting two characters counts as one edit, and
// moving or selecting raises nothing.
TEST_F(TextFieldTest, EachEditRaisesOneChangeAndCaretMovesNone) {
    std::vector<std::string> seen;
    auto sub = field->onValueChanged.Subscribe([&](const std::string& t) { seen.push_back(t); });
    clipboard->text = "xy";
    InputModule::Focus(field);
    Ctrl(K::V);
    Key(K::Home);
    Shift(K::End);
    // With a selection open, Left goes to its start at 0 and not one step back to 1. That is why
    // Delete then takes x and leaves y.
    Key(K::LeftArrow);
    Key(K::Delete);
    EXPECT_THAT(seen, ElementsAre("xy", "y"));
}

TEST_F(TextFieldTest, KeysReachOnlyTheFocusedField) {
    field->text("ab");
    // Nothing has focused the field, so neither this key nor the typed c may reach it.
    Key(K::Backspace);
    InputModule::TextInput("c");
    EXPECT_EQ(field->text(), "ab");
}

// The first click is 26 pixels into the text. 26 / 11 is about 2.4, nearest to the boundary at 2,
// so the caret goes between b and c.
TEST_F(TextFieldTest, AClickFocusesAndPutsTheCaretWhereItLands) {
    field->text("abcdef");
    // Headless, a character is half the font size wide: 11 pixels, from x = 200 + 10.
    ClickAt({210 + 11 * 2 + 4, 300});
    // The test never calls Focus, so the click alone must do it; otherwise the typed X would not
    // reach the field.
    ASSERT_TRUE(field->isFocused());
    InputModule::TextInput("X");
    EXPECT_EQ(Show(*field), "abX|cdef");

    ClickAt({590, 300});
    EXPECT_EQ(Show(*field), "abXcdef|") << "past the text: its end";
    // 205 is inside the field, which starts at 200, but in its padding, left of the text at 210.
    ClickAt({205, 300});
    EXPECT_EQ(Show(*field), "|abXcdef") << "before the text: its start";
}

TEST_F(TextFieldTest, AClickInAHiddenPasswordFindsTheCharacterNotTheByte) {
    field->contentType = CT::Password;
    // Each letter takes two UTF-8 bytes. The click falls behind the second character, at byte 4;
    // using the 2 as a byte offset would give äxöü.
    field->text("äöü");
    ClickAt({210 + 11 * 2 + 4, 300});
    InputModule::TextInput("x");
    EXPECT_EQ(field->text(), "äöxü");
}

TEST_F(TextFieldTest, LongTextScrollsToKeepTheCaretInViewAndBackAtHome) {
    InputModule::Focus(field);
    InputModule::TextInput(std::string(60, 'w')); // 660 pixels in a text area of 380
    const float inner = 400 - 2 * field->padding;
    // An offset of 660 - 380 = 280 would put the end of the text right at the edge. It must be a
    // little more so that the caret behind the last character shows, but by no more than 4 pixels.
    EXPECT_GT(field->scrollOffset(), 660 - inner);
    EXPECT_LE(field->scrollOffset(), 660 - inner + 4);
    Key(K::Home);
    EXPECT_EQ(field->scrollOffset(), 0);
    // A click then finds the character under the pointer in the scrolled text.
    Key(K::End);
    const float scroll = field->scrollOffset();
    // Boundary 50 is 550 pixels into the text. With an offset of, say, 282 the pointer is at x =
    // 478, where ignoring the offset would find a place near character 24.
    ClickAt({210 + 11 * 50 - scroll, 300});
    EXPECT_EQ(field->caretPosition(), 50u);
}

TEST_F(TextFieldTest, TheClipboardIsTheProcessesOwnUntilOneIsInstalledAndGoesWithTheEngine) {
    // The fixture installed its own clipboard. This restart drops it, so the calls below reach the
    // default one.
    RestartEngine();
    EXPECT_EQ(Clipboard::current().GetText(), "");
    Clipboard::current().SetText("kept");
    EXPECT_EQ(Clipboard::current().GetText(), "kept");
    RestartEngine();
    EXPECT_EQ(Clipboard::current().GetText(), "") << "a new engine starts with an empty one";
}

} // namespace
