#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace server {

// Counts failed sign-ins per user name and per connection over a sliding window; once either
// reaches its limit, further attempts are refused until the oldest failure ages out. Runs on a
// clock it is given, so tests drive it. One thread (the logic strand).
class LoginRateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        std::size_t perName = 5;
        std::size_t perConnection = 10;
        std::chrono::seconds window{15 * 60};
    };

    LoginRateLimiter(Limits limits, std::function<Clock::time_point()> now);

    // How long the caller must wait, or nothing when an attempt may go ahead.
    std::optional<std::chrono::seconds> Blocked(const std::string& nameKey,
                                                std::uint64_t connection);
    void RecordFailure(const std::string& nameKey, std::uint64_t connection);
    // A good sign-in clears the name's failures (not the connection's).
    void RecordSuccess(const std::string& nameKey);

private:
    using Failures = std::deque<Clock::time_point>;
    void Prune(Failures& failures, Clock::time_point now) const;
    std::optional<std::chrono::seconds> Wait(Failures& failures, std::size_t limit,
                                             Clock::time_point now) const;
    void PruneAll(Clock::time_point now);

    Limits limits_;
    std::function<Clock::time_point()> now_;
    std::map<std::string, Failures> byName_;
    std::map<std::uint64_t, Failures> byConnection_;
};

} // namespace server
