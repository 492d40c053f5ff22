#pragma once

#include "engine/core/Component.h"
#include "engine/device/AudioClip.h"
#include "engine/device/AudioOutput.h"

#include <utility>
#include <vector>

namespace engine {

// A sound output in the scene: one clip started and stopped on it, plus any number of
// overlapping one-shots, all on Device::audio(). It stops everything when it becomes inactive,
// so hiding its object silences it; with `playOnAwake` it starts its clip each time it becomes
// active. Frame loop only.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool playOnAwake = true;
    bool loop = false;

    float volume() const { return volume_; }
    // 0 to 1; applies at once to what is playing.
    void volume(float value);
    bool mute() const { return mute_; }
    void mute(bool value);

    // Starts `clip` from the beginning (restarting it if it plays).
    void Play();
    // Stops `clip` (one-shots play on).
    void Stop();
    // Plays `sound` once, overlapping whatever plays, at volume × `volumeScale`.
    void PlayOneShot(AudioClipRef sound, float volumeScale = 1.0f);
    // Whether `clip` is playing.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void ApplyVolume();

    float volume_ = 1.0f;
    bool mute_ = false;
    VoiceId voice_ = 0;
    std::vector<std::pair<VoiceId, float>> oneShots_;
};

} // namespace engine
