#include "client/services/UIClickSound.h"

#include "client/services/AudioPlayer.h"
#include "engine/ui/Button.h"

namespace client {

// The engine hands a click to one handler per object, the button; its onClick is where every
// click of the object shows.
void UIClickSound::OnEnable() {
    if (auto* button = GetComponent<engine::Button>()) {
        clicks_ = button->onClick.Subscribe([this] { AudioPlayer::PlaySFX(soundKey, 0); });
    }
}

void UIClickSound::OnDisable() {
    clicks_ = {};
}

} // namespace client
