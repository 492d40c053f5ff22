#include "engine/ui/InputField.h"

#include "engine/core/World.h"

namespace engine {

namespace {

std::u32string Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i; // not UTF-8: skip the byte
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3f);
        }
        if (ok)
            out.push_back(c);
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool InputField::Accepts(char32_t c, const std::u32string& current) const {
    if (c < 0x20 || c == 0x7f)
        return false;
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
        return true;
    case ContentType::IntegerNumber:
        return IsDigit(c) || (c == '-' && current.empty());
    case ContentType::DecimalNumber:
        return IsDigit(c) || (c == '-' && current.empty()) ||
               (c == '.' && current.find(U'.') == std::u32string::npos);
    case ContentType::Alphanumeric:
        return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::Pin:
        return IsDigit(c);
    case ContentType::Name:
        return IsAsciiLetter(c) || c > 0x7f || c == ' ' || c == '\'';
    case ContentType::EmailAddress:
        return IsDigit(c) || IsAsciiLetter(c) ||
               std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
    }
    return false;
}

void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0) {
        std::u32string chars = Decode(value);
        if (chars.size() > static_cast<std::size_t>(characterLimit)) {
            chars.resize(static_cast<std::size_t>(characterLimit));
            value = Encode(chars);
        }
    }
    if (value == text_)
        return;
    text_ = std::move(value);
    if (notify)
        onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
        return std::string(Decode(text_).size(), '*');
    return text_;
}

void InputField::Type(std::string_view utf8) {
    if (!IsInteractable() || readOnly)
        return;
    std::u32string current = Decode(text_);
    for (char32_t c : Decode(utf8)) {
        if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit))
            break;
        if (Accepts(c, current))
            current.push_back(c);
    }
    Set(Encode(current), true);
}

void InputField::Backspace() {
    if (!IsInteractable() || readOnly || text_.empty())
        return;
    std::u32string current = Decode(text_);
    if (!current.empty())
        current.pop_back();
    Set(Encode(current), true);
}

void InputField::Submit() {
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_)
        return;
    World& w = World::current();
    if (InputField* other = w.input.focused.get(); other != nullptr && other != this)
        other->DeactivateInputField();
    focused_ = true;
    w.input.focused = this;
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    focused_ = false;
    World& w = World::current();
    if (w.input.focused.get() == this)
        w.input.focused.Reset();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

} // namespace engine
