#pragma once

#include "realtime/Expected.h"
#include "server/accounts/SessionStore.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace server {

// Session tokens: what a signed-in client shows at a later zone login to prove its name again
// (a reconnect, another zone). A token is 32 random bytes (libsodium) sent as 64 lower-case hex
// digits; the store keeps only its BLAKE2b-256 hash. A session ends at its logout, or once it
// has not been used (issued or shown) for `idleLimit` on the clock given. An account keeps one
// session per device it signed in from, at most `perAccount`: the least recently used go first.
// Logic strand only.
class SessionTokens {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::chrono::hours kIdleLimit{24};
    static constexpr std::int64_t kPerAccount = 10;

    // `clock` null: the system clock.
    SessionTokens(SessionStore& store, Clock clock);

    // A new session of the account: its token, or the store's error.
    realtime::Expected<std::string, std::string> Issue(std::int64_t accountId);
    // The account name `token` proves, refreshing its last use; else why not (for the log: it
    // never holds the token).
    realtime::Expected<std::string, std::string> Prove(const std::string& token);
    // Ends the session of `token`, if there is one: the store's error, or nothing.
    std::optional<std::string> End(const std::string& token);

private:
    std::int64_t Now() const;

    SessionStore& store_;
    Clock clock_;
};

} // namespace server
