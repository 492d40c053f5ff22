/*
 * Counts sign-ups per address in a deque of reservation times, oldest first. Reserve drops the
 * times that have left the window, then refuses or appends one; Cancel takes one out again. The
 * order in each deque rests on a clock that does not run backwards.
 */
#include "server/accounts/SignUpRateLimiter.h"

#include <algorithm>

namespace server {
namespace {
// Addresses that never come back would otherwise stay in memory; past this many, old ones go.
constexpr std::size_t kSweepAbove = 10000;
} // namespace

SignUpRateLimiter::SignUpRateLimiter(Limits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(now ? std::move(now) : [] { return Clock::now(); }) {}

realtime::Expected<SignUpRateLimiter::Reservation, std::chrono::seconds>
SignUpRateLimiter::Reserve(const std::string& address) {
    const auto now = now_();
    const auto prune = [&](std::deque<Clock::time_point>& times) {
        while (!times.empty() && now - times.front() >= limits_.window) {
            times.pop_front();
        }
    };
    // Addresses with a time still inside the window survive the sweep, so the map can stay above
    // the mark.
    if (byAddress_.size() > kSweepAbove) {
        for (auto it = byAddress_.begin(); it != byAddress_.end();) {
            prune(it->second);
            it = it->second.empty() ? byAddress_.erase(it) : std::next(it);
        }
    }
    auto& times = byAddress_[address];
    prune(times);
    // With a limit of zero the index below would be one past the end, so this case is answered
    // first.
    if (limits_.perAddress == 0) {
        return realtime::MakeUnexpected(std::chrono::ceil<std::chrono::seconds>(limits_.window));
    }
    if (times.size() >= limits_.perAddress) {
        // With a limit of 5, a window of 3600 s and five times starting at 100 s, a call at 1000 s
        // is freed at 3700 s and must wait 2700 s. Rounding up keeps the caller from returning a
        // fraction too early.
        const auto freedAt = times[times.size() - limits_.perAddress] + limits_.window;
        return realtime::MakeUnexpected(std::chrono::ceil<std::chrono::seconds>(freedAt - now));
    }
    times.push_back(now);
    return Reservation{address, now};
}

void SignUpRateLimiter::Cancel(const Reservation& reservation) {
    const auto it = byAddress_.find(reservation.address);
    if (it == byAddress_.end()) {
        return;
    }
    auto& times = it->second;
    if (const auto entry = std::find(times.rbegin(), times.rend(), reservation.at);
        entry != times.rend()) {
        // base() points one element past the one a reverse iterator refers to, hence the step
        // forward first.
        times.erase(std::next(entry).base());
    }
    if (times.empty()) {
        byAddress_.erase(it);
    }
}

} // namespace server
