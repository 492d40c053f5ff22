#pragma once

#include "realtime/Codec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace realtime {

inline constexpr std::size_t kFrameHeaderBytes = 4;
inline constexpr std::size_t kDefaultMaxFrameBytes = 1024 * 1024;

// Appends one frame (4-byte big-endian payload length, then the encoded object) to `out`.
// Refuses, leaving `out` as it was, when the payload would exceed `maxFrameBytes`.
Expected<std::size_t, DecodeError> AppendFrame(const DataObject& object,
                                               std::vector<std::uint8_t>& out,
                                               std::size_t maxFrameBytes = kDefaultMaxFrameBytes);

// Splits a byte stream into frames. Bytes go in as they arrive; complete frames come out.
// After an error the stream is unusable (the peer is out of step) and every call repeats it.
class FrameDecoder {
public:
    explicit FrameDecoder(std::size_t maxFrameBytes = kDefaultMaxFrameBytes,
                          DecodeLimits limits = {})
        : maxFrameBytes_(maxFrameBytes), limits_(limits) {}

    void Append(std::span<const std::uint8_t> bytes);
    // Room for `count` more bytes to be written in place; confirm with Commit.
    std::span<std::uint8_t> Prepare(std::size_t count);
    void Commit(std::size_t count);

    // The next complete frame's payload (valid until the next call), nullopt when more bytes
    // are needed, or the error that stopped the stream.
    std::optional<Expected<std::span<const std::uint8_t>, DecodeError>> NextFrame();
    // NextFrame followed by Decode.
    std::optional<Expected<DataObject, DecodeError>> NextMessage();

    std::size_t buffered() const { return end_ - start_; }
    // The memory the buffer holds, in use or not.
    std::size_t capacity() const { return buffer_.capacity(); }

private:
    std::size_t maxFrameBytes_;
    DecodeLimits limits_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::optional<DecodeError> error_;
};

} // namespace realtime
