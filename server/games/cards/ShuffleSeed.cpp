/*
 * Creates, parses and prints shuffle seeds and hashes them for the commitment, using libsodium.
 * Functions that need the library set up call EnsureSodium first.
 */
#include "cards/ShuffleSeed.h"

#include <sodium.h>
#include <stdexcept>

namespace server::games {

namespace {

// sodium_init returns 1 when already initialised, so repeated calls are fine and only a negative
// result is a failure.
void EnsureSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string ToHex(const unsigned char* data, size_t size) {
    // sodium_bin2hex also writes a terminating zero, which needs the extra byte and is then
    // dropped.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

} // namespace

ShuffleSeed ShuffleSeed::Fresh() {
    EnsureSodium();
    Bytes bytes;
    randombytes_buf(bytes.data(), bytes.size());
    return ShuffleSeed{bytes};
}

Result<ShuffleSeed> ShuffleSeed::FromHex(std::string_view hex) {
    EnsureSodium();
    Bytes bytes;
    size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin reports success even if it stops early at a bad digit,
    // so length and end are checked too.
    if (hex.size() != bytes.size() * 2 ||
        sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length,
                       &end) != 0 ||
        length != bytes.size() || end != hex.data() + hex.size())
        return Result<ShuffleSeed>::Fail("a seed is 64 hexadecimal digits");
    return ShuffleSeed{bytes};
}

std::string ShuffleSeed::Hex() const {
    return ToHex(bytes_.data(), bytes_.size());
}

std::string ShuffleSeed::Commitment() const {
    EnsureSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes_.data(), bytes_.size());
    return ToHex(digest, sizeof digest);
}

} // namespace server::games
