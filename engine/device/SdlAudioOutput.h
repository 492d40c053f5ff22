#pragma once

#include "engine/device/AudioOutput.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// The desktop's sound output: SDL2's audio device, mixing every voice on SDL's audio thread.
// The voice list is shared with that thread under SDL's device lock; everything else is frame
// loop only.
class SdlAudioOutput final : public AudioOutput {
public:
    // Opens the default device (or the one SDL_AUDIODRIVER picks). Empty, with `error` set,
    // when there is none.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    VoiceId Play(AudioClipRef clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    int sampleRate() const { return sampleRate_; }

private:
    struct Voice {
        VoiceId id;
        AudioClipRef clip;
        double position; // in source frames
        float volume;
        bool loop;
    };

    SdlAudioOutput(unsigned device, int sampleRate);
    static void Mix(void* self, unsigned char* stream, int bytes);
    void MixInto(float* out, int frames);

    unsigned device_;
    int sampleRate_;
    VoiceId nextVoice_ = 1;
    std::vector<Voice> voices_;
};

} // namespace engine
