#pragma once

#include "cards/ShuffleSeed.h"

#include <array>
#include <cstdint>

namespace server::games {

// Deterministic bounded integers from a seed, as docs/fair-shuffle.md gives them: the ChaCha20
// keystream (IETF variant, key = the seed, 12-byte all-zero nonce, block counter from 0) read as
// little-endian 32-bit words. A bound n takes the next word below the largest multiple of n and
// reduces it modulo n, so every value is equally likely. Anyone with the seed gets the same
// sequence.
class SeededRandom {
public:
    explicit SeededRandom(const ShuffleSeed& seed);

    // A uniform integer in [0, bound); bound must be at least 1.
    std::uint32_t Below(std::uint32_t bound);
    // The next raw 32-bit word of the keystream.
    std::uint32_t NextWord();

private:
    void Refill();

    static constexpr size_t kBlockBytes = 64;
    static constexpr size_t kBlocksPerRefill = 16;
    ShuffleSeed::Bytes key_;
    std::uint32_t nextBlock_ = 0;
    std::array<unsigned char, kBlockBytes * kBlocksPerRefill> buffer_{};
    size_t position_ = buffer_.size();
};

} // namespace server::games
