/*
 * Edits UTF-8 text through two byte offsets, the caret and the anchor; the text between them is
 * the selection, and equal offsets mean none. Insertions and deletions both go through
 * EraseSelection, which leaves the two offsets together.
 */
#include "engine/ui/EditableText.h"

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Bytes of multi-byte characters never equal ' ', so the word steps stop only at character
// boundaries.
bool IsSpace(char c) {
    return c == ' ';
}

} // namespace

std::string_view EditableText::selected() const {
    return std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
}

void EditableText::SetText(std::string_view text) {
    text_ = Utf8::Clean(text);
    caret_ = anchor_ = text_.size();
}

// Steps back over continuation bytes (10xxxxxx): in "é", bytes c3 a9, offset 1 becomes 0. Offsets
// past the end become the end.
std::size_t EditableText::Boundary(std::size_t offset) const {
    if (offset >= text_.size())
        return text_.size();
    while (offset > 0 && (static_cast<unsigned char>(text_[offset]) & 0xc0) == 0x80)
        --offset;
    return offset;
}

// Skips spaces, then the word: in "ab cd " offset 6 goes to 5, then to 3.
std::size_t EditableText::WordLeftOf(std::size_t offset) const {
    while (offset > 0 && IsSpace(text_[offset - 1]))
        --offset;
    while (offset > 0 && !IsSpace(text_[offset - 1]))
        --offset;
    return offset;
}

std::size_t EditableText::WordRightOf(std::size_t offset) const {
    while (offset < text_.size() && IsSpace(text_[offset]))
        ++offset;
    while (offset < text_.size() && !IsSpace(text_[offset]))
        ++offset;
    return offset;
}

void EditableText::Move(Step step, Selecting selecting) {
    std::size_t to = caret_;
    // Without Shift, Left and Right first collapse a selection to its side.
    const bool collapse = selecting == Selecting::No && hasSelection();
    switch (step) {
    case Step::Left:
        to = collapse ? selectionStart() : Utf8::Previous(text_, caret_);
        break;
    case Step::Right:
        to = collapse ? selectionEnd() : Utf8::Next(text_, caret_);
        break;
    case Step::WordLeft:
        to = WordLeftOf(caret_);
        break;
    case Step::WordRight:
        to = WordRightOf(caret_);
        break;
    case Step::Home:
        to = 0;
        break;
    case Step::End:
        to = text_.size();
        break;
    }
    PlaceCaret(to, selecting);
}

void EditableText::PlaceCaret(std::size_t offset, Selecting selecting) {
    caret_ = Boundary(offset);
    // With Selecting on, the anchor stays and the selection stretches to the new caret.
    if (selecting == Selecting::No)
        anchor_ = caret_;
}

void EditableText::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void EditableText::EraseSelection() {
    const std::size_t start = selectionStart();
    text_.erase(start, selectionEnd() - start);
    caret_ = anchor_ = start;
}

// Replaces the selection, so empty input just deletes it. `utf8` must not view this object's own
// text, which is changed before the input is read.
void EditableText::Insert(std::string_view utf8) {
    EraseSelection();
    const std::string clean = Utf8::Clean(utf8);
    text_.insert(caret_, clean);
    caret_ = anchor_ = caret_ + clean.size();
}

void EditableText::DeleteBackward() {
    if (!hasSelection())
        anchor_ = Utf8::Previous(text_, caret_);
    EraseSelection();
}

void EditableText::DeleteForward() {
    if (!hasSelection())
        anchor_ = Utf8::Next(text_, caret_);
    EraseSelection();
}

} // namespace engine
