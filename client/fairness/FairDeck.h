#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client::fairness {

/// Which game's deck a seed shuffles: one 52-card deck, or Rummy's two without printed jokers.
enum class FairGame { TeenPatti, Rummy };

using SeedBytes = std::array<std::uint8_t, 32>;

/// Exactly 64 hexadecimal digits as the seed's 32 bytes, or nothing.
std::optional<SeedBytes> ParseSeed(std::string_view hex);
/// Lower-case hexadecimal SHA-256 of the seed's 32 bytes: what the server commits to.
std::string SeedCommitment(const SeedBytes& seed);

/// The shuffle of docs/fair-shuffle.md, step by step: a ChaCha20 (IETF) keystream of the seed
/// turned into unbiased bounded integers, and Fisher-Yates from the end with them. One object
/// per hand, since a Rummy pile reshuffled continues the stream the deck's shuffle left.
class FairDeck {
public:
    FairDeck(FairGame game, const SeedBytes& seed);

    /// The shuffled deck as card codes ("14_1"), position 0 dealt first.
    const std::vector<std::string>& cards() const { return cards_; }
    /// `pile` (oldest first) shuffled with the continued stream, as a reshuffle deals it.
    std::vector<std::string> Reshuffle(std::vector<std::string> pile);

private:
    std::uint32_t NextWord();
    std::uint32_t Below(std::uint32_t bound);
    void Shuffle(std::vector<std::string>& cards);

    SeedBytes key_;
    std::uint32_t block_ = 0;
    std::array<unsigned char, 64> keystream_{};
    size_t used_ = keystream_.size();
    std::vector<std::string> cards_;
};

} // namespace client::fairness
