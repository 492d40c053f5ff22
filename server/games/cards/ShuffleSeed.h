#pragma once

#include "cards/Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace server::games {

// The 32 secret bytes a deal is derived from. Its SHA-256 is published when the hand starts and
// the seed itself when the hand ends, so anyone can recompute the deck and check the commitment.
class ShuffleSeed {
public:
    using Bytes = std::array<std::uint8_t, 32>;

    // A fresh seed from the system's CSPRNG.
    static ShuffleSeed Fresh();
    // A seed given in full (replays, tests).
    explicit ShuffleSeed(const Bytes& bytes) : bytes_(bytes) {}
    // Parses 64 hexadecimal digits.
    static Result<ShuffleSeed> FromHex(std::string_view hex);

    const Bytes& bytes() const { return bytes_; }
    // Lower-case hexadecimal of the seed (revealed at hand end).
    std::string Hex() const;
    // Lower-case hexadecimal SHA-256 of the seed bytes (published at hand start).
    std::string Commitment() const;

private:
    Bytes bytes_{};
};

} // namespace server::games
