#include "client/services/AudioSFXSource.h"

#include "client/services/AudioPlayer.h"
#include "engine/device/AudioSource.h"

namespace client {

void AudioSFXSource::OnEnable() {
    auto* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        return;
    }
    if (!source->clip && !audioKey.empty()) {
        source->clip = AudioPlayer::ClipOf(audioKey);
    }
    // The source may have started itself on becoming active; it is not started twice.
    if (source->clip && source->playOnAwake && !source->isPlaying()) {
        source->Play();
    }
    source->mute(!AudioPlayer::isEffectsOn());
}

} // namespace client
