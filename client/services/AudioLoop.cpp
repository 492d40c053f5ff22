#include "client/services/AudioLoop.h"

#include "engine/device/AudioSource.h"

namespace client {

void AudioLoop::OnEnable() {
    StartCoroutine(Repeat());
}

engine::Routine AudioLoop::Repeat() {
    // Every wait lasts at least until the next frame, so a gap of 0 plays once a frame.
    while (source) {
        source->PlayOneShot(source->clip);
        co_await engine::WaitForSeconds{gap};
    }
}

} // namespace client
