/*
 * Keeps the times of tries in three maps: by name and address, by name, and by connection. Reserve
 * writes one time into all three, and Succeeded or Undecided later uses that time to find the try
 * and take it out again. Old times are dropped when a list is next read or swept, so no timer is
 * needed.
 */
#include "server/accounts/LoginRateLimiter.h"

#include <algorithm>

namespace server {
namespace {
// Names and connections nobody retries would otherwise stay in memory; past this many, old entries
// are swept.
constexpr std::size_t kSweepAbove = 10000;
} // namespace

LoginRateLimiter::LoginRateLimiter(Limits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(now ? std::move(now) : [] { return Clock::now(); }) {}

// Relies on times being in order, oldest first, as Reserve appends them from a steady clock. A
// failure exactly one window old no longer counts.
void LoginRateLimiter::Prune(Failures& failures, Clock::time_point now) const {
    while (!failures.empty() && now - failures.front() >= limits_.window) {
        failures.pop_front();
    }
}

// With a limit of 5 and failures at 0, 10, 20, 30 and 40 s, index 0 is picked and the lock ends at
// 900 s for a 15 minute window. The limit must be at least 1 for the index to be valid.
std::optional<LoginRateLimiter::Clock::time_point>
LoginRateLimiter::LockedUntil(Failures& failures, std::size_t limit, Clock::time_point now) const {
    Prune(failures, now);
    if (failures.size() < limit) {
        return std::nullopt;
    }
    // A try may go ahead once enough failures have aged out to leave one free place.
    return failures[failures.size() - limit] + limits_.window;
}

std::optional<LoginRateLimiter::Clock::time_point>
LoginRateLimiter::SlowedUntil(Failures& failures, Clock::time_point now) const {
    Prune(failures, now);
    if (failures.size() < limits_.perNameBeforeDelays) {
        return std::nullopt;
    }
    // With the default limits, 10 failures give 1 s, 11 give 2 s, and 16 give 64 s, cut to 60. The
    // cap of 30 keeps the shift within 64 bits.
    const std::size_t doublings =
        std::min<std::size_t>(failures.size() - limits_.perNameBeforeDelays, 30);
    const auto delay = std::min<std::chrono::seconds>(
        limits_.firstDelay * (std::int64_t{1} << doublings), limits_.longestDelay);
    const auto until = failures.back() + delay;
    return until > now ? std::optional(until) : std::nullopt;
}

realtime::Expected<LoginRateLimiter::Reservation, std::chrono::seconds>
LoginRateLimiter::Reserve(const std::string& nameKey, const std::string& address,
                          std::uint64_t connection) {
    const auto now = now_();
    // Must come before the references below are taken, as the sweep erases empty entries and would
    // leave them dangling.
    if (byPair_.size() + byName_.size() + byConnection_.size() > kSweepAbove) {
        PruneAll(now);
    }
    Failures& pair = byPair_[{nameKey, address}];
    Failures& name = byName_[nameKey];
    Failures& link = byConnection_[connection];
    Clock::time_point until = now;
    for (const auto& limit :
         {LockedUntil(pair, limits_.perNameAndAddress, now),
          LockedUntil(link, limits_.perConnection, now), SlowedUntil(name, now)}) {
        until = std::max(until, limit.value_or(now));
    }
    // A refused try is not recorded, so retrying early does not lengthen the wait. Rounding up
    // keeps the answer at 1 s or more.
    if (until > now) {
        return realtime::MakeUnexpected(std::chrono::ceil<std::chrono::seconds>(until - now));
    }
    pair.push_back(now);
    name.push_back(now);
    link.push_back(now);
    return Reservation{nameKey, address, connection, now};
}

// The entry may already be gone through ageing or another success, which is fine. Lists left empty
// are erased to keep the map small.
template <class Map, class Key>
void LoginRateLimiter::Forget(Map& map, const Key& key, Clock::time_point at) {
    const auto it = map.find(key);
    if (it == map.end()) {
        return;
    }
    Failures& failures = it->second;
    if (const auto entry = std::find(failures.rbegin(), failures.rend(), at);
        entry != failures.rend()) {
        failures.erase(std::next(entry).base());
    }
    if (failures.empty()) {
        map.erase(it);
    }
}

// Only this try leaves the name and connection lists, so earlier failures there still count.
void LoginRateLimiter::Succeeded(const Reservation& reservation) {
    byPair_.erase({reservation.nameKey, reservation.address});
    Forget(byName_, reservation.nameKey, reservation.at);
    Forget(byConnection_, reservation.connection, reservation.at);
}

void LoginRateLimiter::Undecided(const Reservation& reservation) {
    Forget(byPair_, Pair{reservation.nameKey, reservation.address}, reservation.at);
    Forget(byName_, reservation.nameKey, reservation.at);
    Forget(byConnection_, reservation.connection, reservation.at);
}

void LoginRateLimiter::PruneAll(Clock::time_point now) {
    const auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            Prune(it->second, now);
            it = it->second.empty() ? map.erase(it) : std::next(it);
        }
    };
    sweep(byPair_);
    sweep(byName_);
    sweep(byConnection_);
}

} // namespace server
