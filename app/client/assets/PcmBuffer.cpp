/*
 * Builds a WAV file in memory: a 44-byte header, then the samples. Numbers are written byte by
 * byte, lowest first, so the result does not depend on the machine's byte order.
 */
#include "PcmBuffer.h"

namespace app {

std::vector<std::uint8_t> PcmBuffer::ToWav() const {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(t[i]));
    };
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // Counts all that follows this field: the 44 header bytes less the first 8, plus the samples.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(std::uint16_t(channels));
    put32(std::uint32_t(sampleRate));
    // Bytes per second; 44100 Hz mono gives 88200.
    put32(std::uint32_t(sampleRate * channels * 2));
    put16(std::uint16_t(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (std::int16_t s : samples)
        put16(std::uint16_t(s));
    return out;
}

} // namespace app
