/*
 * Derives a card order from a seed, so that the same seed and game give the same deck. The
 * constructor builds the ordered deck and shuffles it; the shuffle asks Below for bounded numbers,
 * which takes its words from NextWord's keystream. The position in that stream is shared by all
 * shuffles of one object, so the order and number of calls affect each later result.
 */
#include "client/fairness/FairDeck.h"

#include <sodium.h>
#include <stdexcept>
#include <utility>

namespace client::fairness {
namespace {

void EnsureSodium() {
    // sodium_init may be called repeatedly: it returns 1 when already initialised, and only a
    // negative result is a failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// Suit-major, 2 to the ace within a suit, deck after deck.
std::vector<std::string> StartingDeck(FairGame game) {
    const int decks = game == FairGame::TeenPatti ? 1 : 2;
    std::vector<std::string> cards;
    cards.reserve(size_t(decks) * 52);
    for (int deck = 0; deck < decks; ++deck)
        for (int suit = 1; suit <= 4; ++suit)
            for (int number = 2; number <= 14; ++number)
                cards.push_back(std::to_string(number) + "_" + std::to_string(suit));
    return cards;
}

} // namespace

std::optional<SeedBytes> ParseSeed(std::string_view hex) {
    EnsureSodium();
    SeedBytes bytes{};
    size_t length = 0;
    const char* end = nullptr;
    // Decoding stops at the first character that is not a hexadecimal digit, so the byte count and
    // end position are checked as well as the return code.
    if (hex.size() != 2 * bytes.size() ||
        sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length,
                       &end) != 0 ||
        length != bytes.size() || end != hex.data() + hex.size())
        return std::nullopt;
    return bytes;
}

std::string SeedCommitment(const SeedBytes& seed) {
    EnsureSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, seed.data(), seed.size());
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

FairDeck::FairDeck(FairGame game, const SeedBytes& seed) : key_(seed), cards_(StartingDeck(game)) {
    EnsureSodium();
    Shuffle(cards_);
}

std::vector<std::string> FairDeck::Reshuffle(std::vector<std::string> pile) {
    Shuffle(pile);
    return pile;
}

std::uint32_t FairDeck::NextWord() {
    // `used_` starts at the buffer's size, so the first call generates block 0; each 64-byte block
    // then serves 16 words.
    if (used_ == keystream_.size()) {
        static const unsigned char nonce[crypto_stream_chacha20_ietf_NONCEBYTES] = {};
        // The cipher XORs its stream into the buffer, so zeros are needed to get the bare
        // keystream.
        keystream_.fill(0);
        crypto_stream_chacha20_ietf_xor_ic(keystream_.data(), keystream_.data(), keystream_.size(),
                                           nonce, block_++, key_.data());
        used_ = 0;
    }
    const unsigned char* b = keystream_.data() + used_;
    used_ += 4;
    // The bytes are joined lowest first by shifts, so the word is the same on a machine of either
    // byte order.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

std::uint32_t FairDeck::Below(std::uint32_t bound) {
    // Words from 2^32 - (2^32 mod bound) up would make the low values likelier: drawn again.
    const std::uint64_t limit = (std::uint64_t(1) << 32) - (std::uint64_t(1) << 32) % bound;
    // For bound 52, 2^32 mod 52 is 48, so the top 48 words are drawn again. A bound that is a
    // power of two gives a limit of 2^32, which needs the 64-bit type.
    for (;;) {
        const std::uint32_t word = NextWord();
        if (word < limit)
            return word % bound;
    }
}

void FairDeck::Shuffle(std::vector<std::string>& cards) {
    // Position i swaps with one of 0 to i, itself included; 52 cards take 51 swaps. An empty or
    // single-card pile draws nothing from the stream.
    for (size_t i = cards.size(); i-- > 1;)
        std::swap(cards[i], cards[Below(std::uint32_t(i + 1))]);
}

} // namespace client::fairness
