// Sections: what a field accepts; text from code; editing; keys and the clipboard; focus;
// where the caret is drawn.
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Clipboard.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// ---- what a field accepts

bool InputField::Accepts(char32_t c, const Around& around) const {
    // Control characters are refused for every content type, so a pasted line break or tab drops
    // out and the text stays on one line.
    if (c < 0x20 || c == 0x7f)
        return false;
    // A minus fits at the very start, and then just when the text kept around the insertion has
    // none yet.
    const bool signPlace = around.atStart && !around.minus;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
        return true;
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == '-' && signPlace);
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == '-' && signPlace) || (c == '.' && !around.point);
    case ContentType::Alphanumeric:
        return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Pin:
        return IsDigit(c);
    case ContentType::Name:
        // Everything above ASCII passes, letter or not, since there is no test here for letters of
        // other scripts.
        return IsAsciiLetter(c) || c > 0x7f || c == ' ' || c == '\'';
    case ContentType::EmailAddress:
        return IsDigit(c) || IsAsciiLetter(c) ||
               std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
    }
    return false;
}

bool InputField::masked() const {
    return !revealed && (contentType == ContentType::Password || contentType == ContentType::Pin);
}

std::string InputField::displayText() const {
    // One single-byte '*' per code point makes a byte offset in the masked text equal to a code
    // point index, which displayOffset and OffsetAt rely on.
    if (masked())
        return std::string(Utf8::CodePoints(text()), '*');
    return text();
}

std::size_t InputField::displayOffset(std::size_t textOffset) const {
    if (!masked())
        return textOffset;
    // With "é1" masked, text offset 2 (after the two-byte é) becomes display offset 1.
    return Utf8::CodePoints(std::string_view(text()).substr(0, textOffset));
}

// ---- text from code

void InputField::Set(std::string value, bool notify) {
    // Text from code is cleaned and cut to the limits, but the content type is not checked and
    // readOnly does not stop it.
    value = Utf8::Clean(value);
    // A negative limit would become a huge std::size_t, so it is raised to 0, which means no
    // limit.
    value = std::string(Utf8::Prefix(value, static_cast<std::size_t>(std::max(0, characterLimit)),
                                     static_cast<std::size_t>(std::max(0, byteLimit))));
    // Setting the same text again leaves the caret and selection alone and raises nothing.
    if (value == text())
        return;
    edit_.SetText(value);
    KeepCaretInView();
    if (notify)
        onValueChanged.Invoke(text());
}

// ---- editing

void InputField::Edited(const std::string& before) {
    // Scrolling is settled before the event, so listeners see a scrollOffset that matches the new
    // text.
    KeepCaretInView();
    if (text() != before)
        onValueChanged.Invoke(text());
}

void InputField::Type(std::string_view utf8) {
    if (!IsInteractable() || readOnly)
        return;
    // A copy, since text() refers to the string that Insert changes; the views below and the
    // comparison in Edited need the old content.
    const std::string before = text();
    const std::string_view current = before;
    const std::size_t start = edit_.selectionStart(), end = edit_.selectionEnd();
    // Checked against the text around the insertion; the limits leave out what it replaces.
    const std::string_view head = current.substr(0, start), tail = current.substr(end);
    Around around{
        head.empty(),
        head.find('-') != std::string_view::npos || tail.find('-') != std::string_view::npos,
        head.find('.') != std::string_view::npos || tail.find('.') != std::string_view::npos};
    // With a characterLimit of 5 and "bcd" selected in "abcde", the count starts at 2, so three
    // more characters fit.
    std::size_t count = Utf8::CodePoints(head) + Utf8::CodePoints(tail);
    std::size_t bytes = head.size() + tail.size();
    std::u32string inserted;
    for (char32_t c : Utf8::Decode(utf8)) {
        // Refused characters are skipped and the rest goes on: "12-3.4.5" pasted into an empty
        // DecimalNumber field gives "123.45".
        if (!Accepts(c, around))
            continue;
        // The character's length once encoded as UTF-8: 1 for 'a', 2 for 'é', 3 for '€'.
        const std::size_t size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // The first character over a limit ends the insertion; skipping it instead could let a
        // shorter one from later in the input slip in.
        if ((characterLimit > 0 && count + 1 > static_cast<std::size_t>(characterLimit)) ||
            (byteLimit > 0 && bytes + size > static_cast<std::size_t>(byteLimit)))
            break;
        inserted.push_back(c);
        // Later characters are judged as if this one were already in the text, so a second '-' or
        // '.' in the same paste is refused.
        around = {false, around.minus || c == '-', around.point || c == '.'};
        ++count;
        bytes += size;
    }
    // When nothing was accepted the selection survives, rather than being replaced with nothing.
    if (inserted.empty())
        return;
    edit_.Insert(Utf8::Encode(inserted));
    Edited(before);
}

void InputField::Backspace() {
    if (!IsInteractable() || readOnly)
        return;
    const std::string before = text();
    edit_.DeleteBackward();
    // With nothing before the caret to remove, the text equals `before` and no event is raised.
    Edited(before);
}

void InputField::Delete() {
    if (!IsInteractable() || readOnly)
        return;
    const std::string before = text();
    edit_.DeleteForward();
    Edited(before);
}

void InputField::PlaceCaret(std::size_t offset, Selecting selecting) {
    edit_.PlaceCaret(offset, selecting);
    KeepCaretInView();
}

void InputField::SelectAll() {
    edit_.SelectAll();
    KeepCaretInView();
}

// ---- keys and the clipboard

void InputField::Copy() const {
    // A hidden password stays off the clipboard, where any program could read it.
    if (masked() || !edit_.hasSelection())
        return;
    Clipboard::current().SetText(std::string(edit_.selected()));
}

bool InputField::HandleKey(KeyCode key, KeyModifiers modifiers) {
    using Step = EditableText::Step;
    const Selecting selecting = modifiers.shift ? Selecting::Yes : Selecting::No;
    // By word in clear text; a masked field does not show where its words end.
    const bool byWord = modifiers.control;
    // Returns true even when the caret is already at the end it moves towards, so the key counts
    // as handled.
    auto move = [&](Step step) {
        edit_.Move(step, selecting);
        KeepCaretInView();
        return true;
    };
    switch (key) {
    case KeyCode::LeftArrow:
        // Stopping at a word edge would reveal where a hidden password has its spaces, so Ctrl
        // goes all the way to the start.
        return move(!byWord ? Step::Left : masked() ? Step::Home : Step::WordLeft);
    case KeyCode::RightArrow:
        return move(!byWord ? Step::Right : masked() ? Step::End : Step::WordRight);
    case KeyCode::Home:
        return move(Step::Home);
    case KeyCode::End:
        return move(Step::End);
    case KeyCode::Backspace:
        Backspace();
        return true;
    case KeyCode::Delete:
        Delete();
        return true;
    default:
        break;
    }
    // The keys above work with or without Ctrl; from here on a plain letter is left to the caller.
    if (!modifiers.control)
        return false;
    switch (key) {
    case KeyCode::A:
        SelectAll();
        return true;
    case KeyCode::C:
        Copy();
        return true;
    case KeyCode::X:
        if (masked() || readOnly || !IsInteractable())
            return true;
        Copy();
        Backspace();
        return true;
    case KeyCode::V:
        // Pasting goes through Type, so it meets the same filter, limits and read-only check as
        // typing.
        Type(Clipboard::current().GetText());
        return true;
    default:
        return false;
    }
}

void InputField::Submit() {
    DeactivateInputField();
}

// ---- focus

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_)
        return;
    World& w = World::current();
    // The old field gives up the focus first, so its onEndEdit is raised before this one becomes
    // focused.
    if (InputField* other = w.input.focused.get(); other != nullptr && other != this)
        other->DeactivateInputField();
    focused_ = true;
    w.input.focused = this;
    KeepCaretInView();
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared before onEndEdit is raised, so a listener that disables or deactivates this field
    // again returns at the check above and the event is not repeated.
    focused_ = false;
    scroll_ = 0;
    World& w = World::current();
    // The shared focus may already point at another field, which must keep it.
    if (w.input.focused.get() == this)
        w.input.focused.Reset();
    onEndEdit.Invoke(text());
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (!IsInteractable())
        return;
    ActivateInputField();
    PlaceCaret(OffsetAt(data.position));
}

void InputField::OnDisable() {
    // Disabling a focused field counts as losing the focus, so it raises onEndEdit.
    DeactivateInputField();
}

void InputField::LateUpdate() {
    // The screen's size or the text's look may have changed since the last edit.
    if (focused_)
        KeepCaretInView();
}

// ---- where the caret is drawn

float InputField::WidthTo(std::size_t offset) const {
    const float ppu = Layout::PixelsPerUnit(*gameObject()).x;
    // An object scaled to zero has no pixels per unit to divide by.
    if (ppu <= 0)
        return 0;
    const std::string shown = displayText();
    // Measured at the pixel size the text has on screen, then turned back into canvas units: at 2
    // pixels per unit a font size of 22 is measured at 44 and the width halved.
    return TextMetrics::current().Width(std::string_view(shown).substr(0, offset), fontSize * ppu) /
           ppu;
}

std::size_t InputField::OffsetAt(Vector2 screenPoint) const {
    const Rect r = Layout::ScreenRect(*gameObject());
    const float ppu = Layout::PixelsPerUnit(*gameObject()).x;
    if (ppu <= 0)
        return text().size();
    // From screen pixels to units from the start of the text: 70 pixels into the rect at 2 per
    // unit, with padding 10 and no scroll, gives 25.
    const float x = (screenPoint.x - r.x) / ppu - padding + scroll_;
    const std::string shown = displayText();
    // Offsets into the shown text, with both ends included, so an empty text still has boundary 0.
    std::vector<std::size_t> boundaries{0};
    for (std::size_t at = 0; at < shown.size();)
        boundaries.push_back(at = Utf8::Next(shown, at));
    // Widths grow with the prefix: the first boundary at or past x, or the one before it.
    std::size_t low = 0, high = boundaries.size() - 1;
    // Halving the range keeps the number of WidthTo calls small, as each one rebuilds and measures
    // the shown text. A point past the end leaves `low` at the last boundary.
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (WidthTo(boundaries[mid]) < x)
            low = mid + 1;
        else
            high = mid;
    }
    // Picks the nearer neighbour, the left one on a tie: with widths 0, 10, 20 and x = 14 the
    // search stops at 20, and 10 wins by 4 against 6.
    if (low > 0 &&
        std::abs(WidthTo(boundaries[low - 1]) - x) <= std::abs(WidthTo(boundaries[low]) - x))
        --low;
    // When masked, `low` counts code points and has to be turned into a byte offset in the real
    // text.
    return masked() ? Utf8::OffsetOf(text(), low) : boundaries[low];
}

void InputField::KeepCaretInView() {
    // An unfocused field shows its text from the start.
    if (!focused_ || gameObject() == nullptr) {
        scroll_ = 0;
        return;
    }
    const float ppu = Layout::PixelsPerUnit(*gameObject()).x;
    if (ppu <= 0)
        return;
    // Room for the caret's own width after the last character.
    constexpr float kCaretRoom = 3;
    const float inner =
        Layout::ScreenRect(*gameObject()).width / ppu - 2 * padding - reservedRight - kCaretRoom;
    const float caret = WidthTo(displayOffset(edit_.caret()));
    const float total = WidthTo(displayText().size());
    // Scrolls no further than needed: a 200-unit field with padding 10 and nothing reserved has
    // 177 inside, so a caret at 250 gives a scroll of 73.
    if (caret - scroll_ > inner)
        scroll_ = caret - inner;
    // Tested second so that it wins when `inner` is negative: the caret then sits at the left
    // edge.
    if (caret < scroll_)
        scroll_ = caret;
    // Takes back empty space after a deletion: if that text shrinks to 200, the scroll drops from
    // 73 to 23. The inner max keeps the upper bound from falling below 0, as std::clamp requires.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, total - inner));
}

} // namespace engine
