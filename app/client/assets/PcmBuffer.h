#pragma once

#include <cstdint>
#include <vector>

namespace app {

/// Signed 16-bit PCM audio, channels interleaved.
struct PcmBuffer {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    double Seconds() const {
        return samples.empty() ? 0.0 : double(samples.size()) / channels / sampleRate;
    }
    /// The same sound as a RIFF/WAVE file.
    std::vector<std::uint8_t> ToWav() const;
};

} // namespace app
