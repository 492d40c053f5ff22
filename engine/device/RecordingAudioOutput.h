#pragma once

#include "engine/device/AudioOutput.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// An output that plays nothing and writes down what would have been heard, when (on the clock
// it is given) and how loud: for headless runs and tests. A voice of a clip that does not loop
// ends once the clip's length has passed on that clock.
class RecordingAudioOutput final : public AudioOutput {
public:
    enum class Kind { Play, Volume, Stop };
    struct Entry {
        Kind kind;
        VoiceId voice;
        std::string clip;
        double time;
        float volume;
        bool loop;
    };

    // `clock` gives seconds (the frame loop's time in tests).
    explicit RecordingAudioOutput(std::function<double()> clock);

    VoiceId Play(AudioClipRef clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    const std::vector<Entry>& entries() const { return entries_; }
    // The Play entries only, in order.
    std::vector<Entry> plays() const;
    void Clear() { entries_.clear(); }

private:
    struct Voice {
        AudioClipRef clip;
        double start;
        bool loop;
        float volume;
    };

    std::function<double()> clock_;
    VoiceId nextVoice_ = 1;
    std::map<VoiceId, Voice> voices_;
    std::vector<Entry> entries_;
};

} // namespace engine
