#pragma once

#include "engine/device/AudioClip.h"

#include <cstdint>

namespace engine {

using VoiceId = std::uint64_t;

// The device's sound output: any number of clips playing at once, each on its own voice with
// its own volume. Frame loop only (implementations may mix on a thread of their own).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts `clip` at `volume` (0 to 1) from its beginning; 0 for an empty clip.
    virtual VoiceId Play(AudioClipRef clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice has been stopped or a clip that does not loop has ended.
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

} // namespace engine
