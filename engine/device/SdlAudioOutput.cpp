/*
 * Plays voices through an SDL device that pulls sound by calling back on its own thread. The frame
 * loop edits the voice list under the device lock, and the callback walks the same list, adds each
 * voice into the buffer and drops those that have run out. Open has to fill in the object before
 * it unpauses the device, because mixing can begin from that moment.
 */
#include "engine/device/SdlAudioOutput.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int kOutputChannels = 2;

// Holds SDL's device lock for one scope, so the mixer never sees a half-changed voice list.
class DeviceLock {
public:
    explicit DeviceLock(unsigned device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    unsigned device_;
};

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("No sound output: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Mix;
    SDL_AudioSpec got{};
    // The output is made before the callback can run (the device starts paused), so the
    // callback's user data is filled in once the object exists.
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(0, wanted.freq));
    wanted.userdata = output.get();
    // Allowing no changes (the last 0) makes SDL convert to the hardware's format itself, so Mix
    // can count on stereo floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    // Returning here destroys the output, whose destructor skips the close for device 0 but still
    // balances the SDL_InitSubSystem call above.
    if (device == 0) {
        error = std::string("No sound output: ") + SDL_GetError();
        return nullptr;
    }
    output->device_ = device;
    output->sampleRate_ = got.freq;
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(unsigned device, int sampleRate)
    : device_(device), sampleRate_(sampleRate) {}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing comes first: it ends the callbacks while the voice list they use still exists.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudioOutput::Play(AudioClipRef clip, float volume, bool loop) {
    // A looping clip without frames would have MixInto read a sample that does not exist.
    if (!clip || clip->frames() == 0) {
        return 0;
    }
    DeviceLock lock(device_);
    const VoiceId id = nextVoice_++;
    voices_.push_back(Voice{id, std::move(clip), 0.0, std::clamp(volume, 0.0f, 1.0f), loop});
    return id;
}

void SdlAudioOutput::SetVolume(VoiceId voice, float volume) {
    DeviceLock lock(device_);
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.volume = std::clamp(volume, 0.0f, 1.0f);
        }
    }
}

void SdlAudioOutput::Stop(VoiceId voice) {
    DeviceLock lock(device_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool SdlAudioOutput::IsPlaying(VoiceId voice) const {
    // MixInto removes finished voices, so being in the list is what playing means.
    DeviceLock lock(device_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

void SdlAudioOutput::Mix(void* self, unsigned char* stream, int bytes) {
    // MixInto adds to what is in the buffer, so it must start as silence.
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    // A stereo float frame takes 8 bytes, so 8192 bytes hold 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioOutput*>(self)->MixInto(out, frames);
    // Clamped once all voices are summed: 0.8 and 0.7 together give 1.5, which becomes 1.0.
    for (int i = 0; i < frames * kOutputChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

// Runs on SDL's audio thread with the device lock held. Clips of another rate are stepped
// through at the ratio of the rates (linear interpolation); mono clips feed both channels.
void SdlAudioOutput::MixInto(float* out, int frames) {
    for (Voice& voice : voices_) {
        const AudioClip& clip = *voice.clip;
        const auto& samples = clip.samples();
        const std::size_t clipFrames = clip.frames();
        const int channels = clip.channels();
        // A 24000 Hz clip on a 48000 Hz device steps by 0.5, so each source frame covers two
        // output frames.
        const double step = static_cast<double>(clip.sampleRate()) / sampleRate_;
        for (int frame = 0; frame < frames; ++frame) {
            if (voice.position >= static_cast<double>(clipFrames)) {
                if (!voice.loop) {
                    break;
                }
                // Subtracting the length instead of resetting to 0 keeps the fraction: 100.5 in a
                // 100-frame clip goes on at 0.5.
                voice.position -= static_cast<double>(clipFrames);
            }
            const auto index = static_cast<std::size_t>(voice.position);
            // The last frame blends towards frame 0 when looping, and with itself otherwise, so
            // the read stays inside the clip.
            const auto next = index + 1 < clipFrames ? index + 1 : (voice.loop ? 0 : index);
            const float t = static_cast<float>(voice.position - static_cast<double>(index));
            for (int channel = 0; channel < kOutputChannels; ++channel) {
                // For a mono clip this is 0 for both outputs; source channels past the second are
                // not heard.
                const int source = std::min(channel, channels - 1);
                const float a = samples[index * channels + source];
                const float b = samples[next * channels + source];
                float& sample = out[frame * kOutputChannels + channel];
                // At position 2.25 this is frame 2 plus a quarter of the way to frame 3.
                sample += (a + (b - a) * t) * voice.volume;
            }
            voice.position += step;
        }
    }
    // Done after the loop, since erasing inside it would invalidate its iterators.
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->frames());
    });
}

} // namespace engine
