/*
 * Issues, checks and ends session tokens on top of SessionStore. A token goes out as hex, comes
 * back through TokenBytes and is hashed by HashOf; the store is given only that hash, so issuing,
 * proving and ending must all hash alike. Issue also prunes: it sweeps idle sessions first and
 * trims the account's surplus last.
 */
#include "server/accounts/SessionTokens.h"

#include <array>
#include <optional>
#include <sodium.h>

namespace server {
namespace {

constexpr std::size_t kTokenBytes = 32;

// sodium_bin2hex also writes a closing NUL, so 32 bytes need room for 65 characters; the last is
// then dropped to leave 64.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

// The token's bytes, when it is one: exactly 64 lower-case hex digits.
std::optional<std::array<unsigned char, kTokenBytes>> TokenBytes(const std::string& token) {
    if (token.size() != kTokenBytes * 2) {
        return std::nullopt;
    }
    // sodium_hex2bin would take upper-case digits too. Refusing them here leaves each token a
    // single spelling.
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return std::nullopt;
        }
    }
    std::array<unsigned char, kTokenBytes> bytes{};
    std::size_t length = 0;
    if (sodium_hex2bin(bytes.data(), bytes.size(), token.data(), token.size(), nullptr, &length,
                       nullptr) != 0 ||
        length != kTokenBytes) {
        return std::nullopt;
    }
    return bytes;
}

// The raw bytes are hashed, not their hex text, and without a key. Changing either would make the
// sessions already stored impossible to find.
std::string HashOf(const std::array<unsigned char, kTokenBytes>& bytes) {
    std::array<unsigned char, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(), bytes.data(), bytes.size(), nullptr, 0);
    return Hex(hash.data(), hash.size());
}

} // namespace

SessionTokens::SessionTokens(SessionStore& store, Clock clock)
    : store_(store), clock_(std::move(clock)) {}

realtime::Expected<std::string, std::string> SessionTokens::Issue(std::int64_t accountId) {
    if (sodium_init() < 0) {
        return realtime::MakeUnexpected(std::string("libsodium cannot start"));
    }
    const std::int64_t now = Now();
    // Sessions nobody uses any more are swept as new ones come.
    if (auto error = store_.RemoveUnusedSince(now - kIdleLimit.count() * 3600)) {
        return realtime::MakeUnexpected(*error);
    }
    std::array<unsigned char, kTokenBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    if (auto error = store_.Add(HashOf(bytes), accountId, now)) {
        return realtime::MakeUnexpected(*error);
    }
    // Trimming follows the insert so that the new session is counted: with ten older ones present,
    // the least recently used of them goes.
    if (auto error = store_.KeepNewest(accountId, kPerAccount)) {
        return realtime::MakeUnexpected(*error);
    }
    return Hex(bytes.data(), bytes.size());
}

realtime::Expected<std::string, std::string> SessionTokens::Prove(const std::string& token) {
    const auto bytes = TokenBytes(token);
    if (!bytes) {
        return realtime::MakeUnexpected(std::string("not a session token"));
    }
    const std::string hash = HashOf(*bytes);
    auto found = store_.Find(hash);
    if (!found) {
        return realtime::MakeUnexpected("the sessions could not be read: " + found.error());
    }
    if (!found.value()) {
        return realtime::MakeUnexpected(std::string("no such session"));
    }
    const SessionStore::Session& session = *found.value();
    const std::int64_t now = Now();
    // The limit in seconds is 24 * 3600 = 86400. A session last used at 1000 is still good at
    // 87399 and expired at 87400, the same second at which the sweep in Issue would delete it.
    if (now - session.lastUsed >= kIdleLimit.count() * 3600) {
        // A failed removal only adds to the message; the token is refused either way.
        const auto error = store_.Remove(hash);
        return realtime::MakeUnexpected("the session expired" +
                                        (error ? " (not removed: " + *error + ")" : ""));
    }
    // The session of a disabled account stays stored but is not touched, so it goes on ageing
    // towards the idle limit.
    if (!session.accountActive) {
        return realtime::MakeUnexpected(std::string("the account is disabled"));
    }
    if (auto error = store_.Touch(hash, now)) {
        return realtime::MakeUnexpected("the session's use could not be stored: " + *error);
    }
    return session.username;
}

std::optional<std::string> SessionTokens::End(const std::string& token) {
    const auto bytes = TokenBytes(token);
    // A malformed token, an unknown one and a removed one all answer nothing; only a store error
    // is reported.
    return bytes ? store_.Remove(HashOf(*bytes)) : std::nullopt;
}

std::int64_t SessionTokens::Now() const {
    const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

} // namespace server
