/*
 * Nothing ticks in here: whether a voice still sounds is worked out from the clock each time it is
 * asked. Play, SetVolume and Stop append to a log and keep a map of voices that may still sound,
 * consulting IsPlaying to decide what to keep or write down. Clearing the log leaves the voices
 * running.
 */
#include "engine/device/RecordingAudioOutput.h"

namespace engine {

RecordingAudioOutput::RecordingAudioOutput(std::function<double()> clock)
    : clock_(std::move(clock)) {}

VoiceId RecordingAudioOutput::Play(AudioClipRef clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    // Voices that have ended are of no further interest; dropping them keeps a long run small.
    std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
    // Ids count up from 1, so the 0 returned for a missing clip never names a voice.
    const VoiceId voice = nextVoice_++;
    const double now = clock_();
    entries_.push_back({Kind::Play, voice, clip->name(), now, volume, loop});
    voices_[voice] = Voice{std::move(clip), now, loop, volume};
    return voice;
}

void RecordingAudioOutput::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    // A voice that ran out stays in the map until the next Play or its own Stop, so finding it is
    // not enough.
    if (it == voices_.end() || !IsPlaying(voice)) {
        return;
    }
    it->second.volume = volume;
    entries_.push_back(
        {Kind::Volume, voice, it->second.clip->name(), clock_(), volume, it->second.loop});
}

void RecordingAudioOutput::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    if (IsPlaying(voice)) {
        entries_.push_back({Kind::Stop, voice, it->second.clip->name(), clock_(), it->second.volume,
                            it->second.loop});
    }
    voices_.erase(it);
}

bool RecordingAudioOutput::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return false;
    }
    // A 2 second clip started at 10.0 still plays at 11.9 but not at 12.0.
    return it->second.loop || clock_() < it->second.start + it->second.clip->length();
}

std::vector<RecordingAudioOutput::Entry> RecordingAudioOutput::plays() const {
    std::vector<Entry> result;
    for (const Entry& entry : entries_) {
        if (entry.kind == Kind::Play) {
            result.push_back(entry);
        }
    }
    return result;
}

} // namespace engine
