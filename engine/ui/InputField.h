#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EditableText.h"
#include "engine/ui/Selectable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A one-line text entry with a caret and a selection. A click focuses it and puts the caret
// where it landed; keys and typed text reach it through InputModule while it has the focus.
// Setting text from code raises onValueChanged when it changes (SetTextWithoutNotify does not)
// and puts the caret at the end; losing focus raises onEndEdit (so does Return, unless the
// field belongs to a Form, which Return submits instead).
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    using Selecting = EditableText::Selecting;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    std::string placeholder;
    ContentType contentType = ContentType::Standard;
    // Maximum characters (code points); 0 for none.
    int characterLimit = 0;
    // Maximum UTF-8 bytes; 0 for none. Typing and pasting stop at whichever limit comes first.
    int byteLimit = 0;
    bool readOnly = false;
    // Password and Pin fields show their text in clear while set.
    bool revealed = false;
    // The text's size and its distance from the frame's left and right edges, and room kept
    // free at the right end beyond that (for a control inside the field), in canvas units.
    float fontSize = 22;
    float padding = 10;
    float reservedRight = 0;

    const std::string& text() const { return edit_.text(); }
    void text(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    // True for Password and Pin fields that are not revealed.
    bool masked() const;
    // What to draw: the text, or a '*' per character when masked.
    std::string displayText() const;
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // The caret and the selection's other end, as byte offsets into text() (equal when
    // nothing is selected), and the same places in displayText().
    std::size_t caretPosition() const { return edit_.caret(); }
    std::size_t selectionAnchor() const { return edit_.anchor(); }
    std::size_t displayOffset(std::size_t textOffset) const;
    void PlaceCaret(std::size_t offset, Selecting selecting = Selecting::No);
    void SelectAll();

    // Editing as the keyboard does it; InputModule calls these while the field has the focus.
    // Type replaces the selection with what the content type and the limits accept.
    void Type(std::string_view utf8);
    void Backspace();
    void Delete();
    // Arrows, Home and End (Shift selects, Ctrl moves by word), Backspace, Delete, and with
    // Ctrl: A selects all, C, X and V copy, cut and paste through the Clipboard (a masked
    // field gives nothing to the clipboard). False for a key it leaves to others.
    bool HandleKey(KeyCode key, KeyModifiers modifiers);
    // Return outside a form: ends the edit.
    void Submit();

    // How far the text is scrolled left to keep the caret in view, in canvas units.
    float scrollOffset() const { return scroll_; }
    // The text offset nearest to a screen point (pixels, y down), as a click finds it.
    std::size_t OffsetAt(Vector2 screenPoint) const;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class InputModule;
    void Set(std::string value, bool notify);
    void Edited(const std::string& before);
    void Copy() const;
    // What lies around an insertion, for the kinds of text with a sign or a point.
    struct Around {
        bool atStart;
        bool minus;
        bool point;
    };
    bool Accepts(char32_t c, const Around& around) const;
    // Width of the first `offset` bytes of the drawn text, in canvas units.
    float WidthTo(std::size_t offset) const;
    void KeepCaretInView();

    EditableText edit_;
    bool focused_ = false;
    float scroll_ = 0;
};

} // namespace engine
