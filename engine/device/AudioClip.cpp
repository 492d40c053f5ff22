/*
 * Builds clips from float samples or 16-bit PCM, moving the sample buffer along so that the
 * converted data is not copied again.
 */
#include "engine/device/AudioClip.h"

#include <cassert>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
      samples_(std::move(samples)) {
    // Both values serve as divisors, in frames() and length().
    assert(sampleRate_ > 0 && channels_ > 0 && "an audio clip needs a rate and channels");
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate,
                                                      int channels,
                                                      std::span<const std::int16_t> samples) {
    std::vector<float> converted(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Dividing by 32768 maps -32768 to exactly -1.0, 16384 to 0.5 and 32767 to just under 1.0.
        converted[i] = static_cast<float>(samples[i]) / 32768.0f;
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels,
                                             std::move(converted));
}

} // namespace engine
