/*
 * Flips a password field between hidden and clear text on button clicks. The state lives in the
 * field itself, not in a copy here, and Reveal sets the field and the icon together.
 */
#include "client/ui/PasswordReveal.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace client {

void PasswordReveal::OnEnable() {
    Reveal(false);
    if (button)
        click_ = button->onClick.Subscribe([this] { Toggle(); });
}

void PasswordReveal::OnDisable() {
    click_.Reset();
    Reveal(false);
}

bool PasswordReveal::revealed() const {
    return field && field->revealed;
}

void PasswordReveal::Toggle() {
    Reveal(!revealed());
}

void PasswordReveal::Reveal(bool shown) {
    if (field)
        field->revealed = shown;
    if (icon)
        icon->sprite = shown ? hideSprite : showSprite;
}

} // namespace client
