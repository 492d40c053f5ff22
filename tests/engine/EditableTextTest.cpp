// The editing rules of a text field, as a table: each case starts from a text with its caret
// ('|') and, when something is selected, the selection's other end ('^'), applies one edit, and
// reads the result the same way. Offsets are bytes; the caret never lands inside a code point.
#include "engine/ui/EditableText.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

using Step = EditableText::Step;
using Selecting = EditableText::Selecting;

// Turns a marked string into a text with caret and anchor: "a^bc|d" gives "abcd" with the anchor
// at 1 and the caret at 3. The order of the two marks tells which way the selection runs.
EditableText Parse(const std::string& marked) {
    std::string text;
    // npos stands for "no anchor mark", since 0 is a valid anchor position.
    std::size_t caret = 0, anchor = std::string::npos;
    // Marks are not copied, so the size of the text so far is the byte offset a mark stands for.
    // It also means that a case cannot have either mark character in its text.
    for (char c : marked) {
        if (c == '|')
            caret = text.size();
        else if (c == '^')
            anchor = text.size();
        else
            text.push_back(c);
    }
    EditableText edit;
    edit.SetText(text);
    // The order matters: the first call drops any selection and sets the anchor, and the second
    // moves only the caret away from it. Without an anchor mark both calls use the same offset,
    // and nothing is selected.
    edit.PlaceCaret(anchor == std::string::npos ? caret : anchor, Selecting::No);
    edit.PlaceCaret(caret, Selecting::Yes);
    return edit;
}

// The reverse of Parse, so a case can state its result in the same notation as its start.
std::string Show(const EditableText& edit) {
    std::string out;
    // Runs one step past the last byte, because a caret or anchor at the end of the text has to be
    // written too.
    for (std::size_t i = 0; i <= edit.text().size(); ++i) {
        // The anchor is shown only for a real selection. Otherwise it would appear beside the
        // caret in each result.
        if (i == edit.anchor() && edit.hasSelection())
            out.push_back('^');
        if (i == edit.caret())
            out.push_back('|');
        if (i < edit.text().size())
            out.push_back(edit.text()[i]);
    }
    return out;
}

struct EditCase {
    const char* name;
    const char* before;
    // Takes the text by reference and changes it in place; the test then reads that same object.
    std::function<void(EditableText&)> edit;
    const char* after;
};

// Captures by value, because the returned function runs long after the arguments are gone.
auto Move(Step step, Selecting selecting = Selecting::No) {
    return [=](EditableText& e) { e.Move(step, selecting); };
}
// Only the pointer is captured, so the argument must outlive the test run. String literals do.
auto Insert(const char* text) {
    return [=](EditableText& e) { e.Insert(text); };
}

class EditableTextTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditableTextTest, EditsAsATextFieldDoes) {
    const EditCase& c = GetParam();
    EditableText edit = Parse(c.before);
    c.edit(edit);
    EXPECT_EQ(Show(edit), c.after);
    // Checked after each case, with or without a selection. It goes by selectionStart and
    // selectionEnd because the anchor may lie on either side of the caret.
    EXPECT_EQ(edit.selected(),
              std::string_view(edit.text())
                  .substr(edit.selectionStart(), edit.selectionEnd() - edit.selectionStart()));
}

// Lengths are UTF-8 bytes: é takes two and the emoji four, so Left from offset 3 in "aéb" goes to
// 1. Offset 2 in "aé" is inside é and moves back to 1. Malformed input loses just its bad bytes:
// \xff never occurs in UTF-8, a lone \xc3 lacks its second byte, and \xe2\x82 lacks its third. The
// insert literal is split in two because "b" is a hex digit and would otherwise join the \xff
// escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditableTextTest,
    ::testing::Values(
        EditCase{"LeftStepsOverATwoByteCharacter", "aé|b", Move(Step::Left), "a|éb"},
        EditCase{"RightStepsOverAFourByteCharacter", "a|😀b", Move(Step::Right), "a😀|b"},
        EditCase{"LeftAtTheStartStays", "|ab", Move(Step::Left), "|ab"},
        EditCase{"RightAtTheEndStays", "ab|", Move(Step::Right), "ab|"},
        EditCase{"ShiftLeftSelectsBackwards", "abé|", Move(Step::Left, Selecting::Yes), "ab|é^"},
        EditCase{"ShiftRightExtendsTheSelection", "^a|bc", Move(Step::Right, Selecting::Yes),
                 "^ab|c"},
        EditCase{"LeftCollapsesASelectionToItsStart", "a^bc|d", Move(Step::Left), "a|bcd"},
        EditCase{"RightCollapsesASelectionToItsEnd", "a|bc^d", Move(Step::Right), "abc|d"},
        EditCase{"HomeAndEnd", "ab|c", Move(Step::Home), "|abc"},
        EditCase{"ShiftEndSelectsToTheEnd", "a|bc", Move(Step::End, Selecting::Yes), "a^bc|"},
        EditCase{"ShiftHomeSelectsToTheStart", "ab|c", Move(Step::Home, Selecting::Yes), "|ab^c"},
        EditCase{"WordLeftGoesToTheWordsStart", "one two|", Move(Step::WordLeft), "one |two"},
        EditCase{"WordLeftSkipsSpacesFirst", "one two  |x", Move(Step::WordLeft), "one |two  x"},
        EditCase{"WordRightGoesToTheWordsEnd", "one| two three", Move(Step::WordRight),
                 "one two| three"},
        EditCase{"SelectAll", "ab|c", [](EditableText& e) { e.SelectAll(); }, "^abc|"},
        EditCase{"InsertAtTheCaret", "a|c", Insert("bé"), "abé|c"},
        EditCase{"InsertReplacesTheSelection", "a^bc|d", Insert("X"), "aX|d"},
        EditCase{"InsertDropsMalformedBytes", "|",
                 Insert("a\xff"
                        "b\xc3"),
                 "ab|"},
        EditCase{"BackspaceRemovesACodePoint", "a😀|b", [](EditableText& e) { e.DeleteBackward(); },
                 "a|b"},
        EditCase{"BackspaceAtTheStartDoesNothing", "|ab",
                 [](EditableText& e) { e.DeleteBackward(); }, "|ab"},
        EditCase{"BackspaceRemovesTheSelection", "^ab|c",
                 [](EditableText& e) { e.DeleteBackward(); }, "|c"},
        EditCase{"DeleteRemovesTheCodePointAfter", "a|éb",
                 [](EditableText& e) { e.DeleteForward(); }, "a|b"},
        EditCase{"DeleteAtTheEndDoesNothing", "ab|", [](EditableText& e) { e.DeleteForward(); },
                 "ab|"},
        EditCase{"DeleteRemovesTheSelection", "a|bc^", [](EditableText& e) { e.DeleteForward(); },
                 "a|"},
        EditCase{"ACaretInsideACharacterGoesToItsStart", "aé|",
                 [](EditableText& e) { e.PlaceCaret(2, Selecting::No); }, "a|é"},
        EditCase{"ACaretPastTheEndGoesToTheEnd", "|ab",
                 [](EditableText& e) { e.PlaceCaret(99, Selecting::No); }, "ab|"},
        EditCase{"SetTextPutsTheCaretAtTheEnd", "a^b|",
                 [](EditableText& e) { e.SetText("x\xe2\x82y"); }, "xy|"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
