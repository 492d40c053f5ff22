/*
 * Produces keystream words in batches and reduces them to bounded integers. Below draws through
 * NextWord, which calls Refill once the buffer is used up.
 */
#include "cards/SeededRandom.h"

#include <cassert>
#include <sodium.h>

namespace server::games {

SeededRandom::SeededRandom(const ShuffleSeed& seed) : key_(seed.bytes()) {}

void SeededRandom::Refill() {
    static const std::array<unsigned char, kBlockBytes * kBlocksPerRefill> zeros{};
    static const unsigned char nonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {};
    // XOR with zeros yields the bare keystream; the counter then moves on 16 blocks so none
    // repeats.
    crypto_stream_chacha20_ietf_xor_ic(buffer_.data(), zeros.data(), zeros.size(), nonce,
                                       nextBlock_, key_.data());
    nextBlock_ += kBlocksPerRefill;
    position_ = 0;
}

std::uint32_t SeededRandom::NextWord() {
    // position_ starts at the buffer's end, so the first call fills it.
    if (position_ + 4 > buffer_.size())
        Refill();
    const unsigned char* p = buffer_.data() + position_;
    position_ += 4;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint32_t SeededRandom::Below(std::uint32_t bound) {
    assert(bound >= 1 && "SeededRandom::Below needs a bound of at least 1");
    // 2^32 mod bound words at the top of the range would favour small values; skip them.
    const std::uint32_t rejectFrom = std::uint32_t(0) - (std::uint32_t(0) - bound) % bound;
    for (;;) {
        std::uint32_t word = NextWord();
        // For bound 10 rejectFrom is 4294967290, so the top six words are redrawn; it is 0 when
        // bound divides 2^32.
        if (rejectFrom == 0 || word < rejectFrom)
            return word % bound;
    }
}

} // namespace server::games
