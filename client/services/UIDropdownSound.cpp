/*
 * Subscribes to the dropdown's value changes in Awake and keeps the handle in changes_; without a
 * dropdown nothing is subscribed.
 */
#include "client/services/UIDropdownSound.h"

#include "client/services/AudioPlayer.h"
#include "engine/ui/Dropdown.h"

namespace client {

void UIDropdownSound::Awake() {
    if (auto* dropdown = GetComponent<engine::Dropdown>()) {
        changes_ = dropdown->onValueChanged.Subscribe(
            [this](int) { AudioPlayer::PlaySFX(optionClickSoundKey, 0); });
    }
}

} // namespace client
