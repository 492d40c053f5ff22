/*
 * Links a toggle to AudioPlayer's switches: OnEnable shows the stored state, and changes made by
 * the user reach SetFx or SetMusic through the subscription held in changes_.
 */
#include "client/services/AudioToggle.h"

#include "client/services/AudioPlayer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace client {

void AudioToggle::OnEnable() {
    if (!toggle) {
        toggle = GetComponent<engine::Toggle>();
    }
    // Without a toggle nothing is subscribed, and the component stays idle.
    if (!toggle) {
        return;
    }
    changes_ = toggle->onValueChanged.Subscribe([this](bool on) { OnToggle(on); });
    if (toggleSFX) {
        toggle->isOn(AudioPlayer::isEffectsOn());
    }
    if (toggleMusic) {
        toggle->isOn(AudioPlayer::isMusicOn());
    }
}

void AudioToggle::OnDisable() {
    changes_ = {};
}

void AudioToggle::OnToggle(bool on) {
    if (toggleSFX) {
        AudioPlayer::SetFx(on);
    }
    if (toggleMusic) {
        AudioPlayer::SetMusic(on);
    }
}

} // namespace client
