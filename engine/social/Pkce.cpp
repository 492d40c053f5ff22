/*
 * Makes the random values for an OAuth login with PKCE and encodes text for its addresses. The
 * challenge is derived from the verifier, while the state is drawn independently, so it reveals
 * nothing about the verifier.
 */
#include "engine/social/Pkce.h"

#include <array>
#include <cctype>
#include <sodium.h>

namespace engine {

namespace {

std::string Base64Url(const unsigned char* bytes, std::size_t size) {
    // The length includes the terminating NUL, which the resize cuts off: 32 bytes need 44
    // characters and leave 43.
    std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

} // namespace

Pkce Pkce::Make() {
    // If libsodium cannot start, the result holds no generated values; callers must check for
    // that.
    if (sodium_init() < 0)
        return {};
    std::array<unsigned char, 32> random{};
    randombytes_buf(random.data(), random.size());
    Pkce pkce;
    pkce.verifier = Base64Url(random.data(), random.size());
    pkce.challenge = ChallengeOf(pkce.verifier);
    std::array<unsigned char, 16> stateBytes{};
    randombytes_buf(stateBytes.data(), stateBytes.size());
    // 16 bytes give 32 hex digits plus the terminator.
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), stateBytes.data(), stateBytes.size());
    pkce.state = hex.data();
    return pkce;
}

// Hashes the verifier's text, not the random bytes behind it.
std::string Pkce::ChallengeOf(std::string_view verifier) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    return Base64Url(digest.data(), digest.size());
}

std::string Pkce::UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which isalnum and the table index cannot take. '/' (0x2F)
        // becomes "%2F".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

} // namespace engine
