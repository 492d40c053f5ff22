/*
 * Plays one main clip and overlapping one-shots on the device's audio output, all following one
 * volume and mute setting. The main clip has a single voice, with 0 meaning none; one-shots are
 * kept as pairs of voice and scale, so that a later volume change can be worked out again for
 * each.
 */
#include "engine/device/AudioSource.h"

#include "engine/device/Device.h"

#include <algorithm>

namespace engine {

void AudioSource::volume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::mute(bool value) {
    mute_ = value;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioOutput& output = Device::audio();
    if (voice_ != 0) {
        output.SetVolume(voice_, EffectiveVolume(1.0f));
    }
    for (const auto& [voice, scale] : oneShots_) {
        output.SetVolume(voice, EffectiveVolume(scale));
    }
}

void AudioSource::Play() {
    // The old voice has to stop first, because its id is overwritten below.
    Stop();
    voice_ = Device::audio().Play(clip, EffectiveVolume(1.0f), loop);
}

void AudioSource::Stop() {
    if (voice_ != 0) {
        Device::audio().Stop(voice_);
        voice_ = 0;
    }
}

void AudioSource::PlayOneShot(AudioClipRef sound, float volumeScale) {
    AudioOutput& output = Device::audio();
    // Ended one-shots are swept out before a new one is added, so the list does not grow with
    // every sound played.
    std::erase_if(oneShots_, [&](const auto& shot) { return !output.IsPlaying(shot.first); });
    const VoiceId voice = output.Play(std::move(sound), EffectiveVolume(volumeScale), false);
    if (voice != 0) {
        oneShots_.emplace_back(voice, volumeScale);
    }
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && Device::audio().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    AudioOutput& output = Device::audio();
    for (const auto& shot : oneShots_) {
        output.Stop(shot.first);
    }
    oneShots_.clear();
}

} // namespace engine
