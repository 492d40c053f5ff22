#pragma once

#include "realtime/DataObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace realtime {

// Byte buffers for frames, taken again once a frame is written and dropped: a busy server
// makes a frame per answer, and a buffer that comes back from here has room for the next one
// already. Thread-safe (frames are made on the logic strand and dropped on the io threads).
class FramePool {
public:
    // Buffers kept idle at most, and the largest one kept: a frame grown by a rare large message
    // gives its memory back.
    static constexpr std::size_t kKeptBuffers = 1024;
    static constexpr std::size_t kLargestKept = 4096;

    // The one the links' frames come from.
    static FramePool& Shared();

    FramePool();

    // `message` as a frame; null when it would exceed `maxFrameBytes`. The buffer comes back
    // to the pool when the last holder lets go, even if the pool is gone by then.
    std::shared_ptr<const std::vector<std::uint8_t>> Make(const DataObject& message,
                                                          std::size_t maxFrameBytes);
    std::size_t idle() const;

private:
    struct Buffers {
        std::mutex mutex;
        std::vector<std::unique_ptr<std::vector<std::uint8_t>>> idle;

        std::unique_ptr<std::vector<std::uint8_t>> Take();
        void Give(std::unique_ptr<std::vector<std::uint8_t>> buffer);
    };

    std::shared_ptr<Buffers> buffers_;
};

} // namespace realtime
