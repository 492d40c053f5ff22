#include "server/accounts/LoginRateLimiter.h"

namespace server {
namespace {
// Names and connections nobody retries would otherwise stay in memory; past this many, old entries
// are swept.
constexpr std::size_t kSweepAbove = 10000;
} // namespace

LoginRateLimiter::LoginRateLimiter(Limits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(now ? std::move(now) : [] { return Clock::now(); }) {}

void LoginRateLimiter::Prune(Failures& failures, Clock::time_point now) const {
    while (!failures.empty() && now - failures.front() >= limits_.window) {
        failures.pop_front();
    }
}

std::optional<std::chrono::seconds> LoginRateLimiter::Wait(Failures& failures, std::size_t limit,
                                                           Clock::time_point now) const {
    Prune(failures, now);
    if (failures.size() < limit) {
        return std::nullopt;
    }
    // The attempt may go ahead once enough failures have aged out to leave one free place.
    const auto freedAt = failures[failures.size() - limit] + limits_.window;
    return std::chrono::ceil<std::chrono::seconds>(freedAt - now);
}

std::optional<std::chrono::seconds> LoginRateLimiter::Blocked(const std::string& nameKey,
                                                              std::uint64_t connection) {
    const auto now = now_();
    std::optional<std::chrono::seconds> wait;
    if (auto it = byName_.find(nameKey); it != byName_.end()) {
        wait = Wait(it->second, limits_.perName, now);
    }
    if (auto it = byConnection_.find(connection); it != byConnection_.end()) {
        if (auto other = Wait(it->second, limits_.perConnection, now)) {
            wait = wait ? std::max(*wait, *other) : *other;
        }
    }
    return wait;
}

void LoginRateLimiter::RecordFailure(const std::string& nameKey, std::uint64_t connection) {
    const auto now = now_();
    if (byName_.size() + byConnection_.size() > kSweepAbove) {
        PruneAll(now);
    }
    byName_[nameKey].push_back(now);
    byConnection_[connection].push_back(now);
}

void LoginRateLimiter::RecordSuccess(const std::string& nameKey) {
    byName_.erase(nameKey);
}

void LoginRateLimiter::PruneAll(Clock::time_point now) {
    const auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            Prune(it->second, now);
            it = it->second.empty() ? map.erase(it) : std::next(it);
        }
    };
    sweep(byName_);
    sweep(byConnection_);
}

} // namespace server
