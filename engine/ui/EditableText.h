#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// One line of UTF-8 text with a caret and a selection, edited the way a text field edits it.
// The caret and the selection's anchor are byte offsets that always fall between code points;
// the selection runs between them. The text is kept well-formed: malformed bytes are dropped.
class EditableText {
public:
    enum class Step { Left, Right, WordLeft, WordRight, Home, End };
    // Whether a caret move drops the selection or extends it from the anchor (Shift).
    enum class Selecting { No, Yes };

    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string_view selected() const;

    // Replaces the text; the caret goes to its end with nothing selected.
    void SetText(std::string_view text);
    void Move(Step step, Selecting selecting);
    // The caret to `offset` (moved back to a code point boundary, clamped to the text).
    void PlaceCaret(std::size_t offset, Selecting selecting);
    void SelectAll();
    // Replaces the selection with `utf8`, or inserts it at the caret; the caret follows it.
    void Insert(std::string_view utf8);
    // Removes the selection, else the code point before (Backspace) or after (Delete) the caret.
    void DeleteBackward();
    void DeleteForward();

private:
    std::size_t Boundary(std::size_t offset) const;
    std::size_t WordLeftOf(std::size_t offset) const;
    std::size_t WordRightOf(std::size_t offset) const;
    void EraseSelection();

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
};

} // namespace engine
