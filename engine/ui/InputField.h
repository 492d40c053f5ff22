#pragma once

#include "engine/core/Event.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

// A one-line text entry. Clicking focuses it; typed text goes in through InputModule.
// Setting text from code raises onValueChanged when it changes (SetTextWithoutNotify does
// not); Return or losing focus raises onEndEdit.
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

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    std::string placeholder;
    ContentType contentType = ContentType::Standard;
    // Maximum characters (not bytes); 0 for none.
    int characterLimit = 0;
    bool readOnly = false;

    const std::string& text() const { return text_; }
    void text(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    // What to draw: the text, as '*' per character for Password and Pin.
    std::string displayText() const;
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Called by InputModule while focused: appends what the content type accepts, up to the
    // limit; Backspace removes the last character; Return ends the edit.
    void Type(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    friend class InputModule;
    void Set(std::string value, bool notify);
    bool Accepts(char32_t c, const std::u32string& current) const;
    std::string text_;
    bool focused_ = false;
};

} // namespace engine
