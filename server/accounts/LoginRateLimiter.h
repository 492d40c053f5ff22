#pragma once

#include "realtime/Expected.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace server {

// Failed sign-ins over a sliding window. A try is reserved before it is evaluated and counts as
// a failure from then on, so tries that race are all counted before any of them is answered.
// One name from one address, and one connection, are refused for the rest of the window once
// they reach their limit; a stranger elsewhere cannot lock the owner out. Failures of one name
// from all addresses together only slow its tries down, each wait twice the one before, so a
// guesser with many addresses gets few tries and the owner waits seconds, not the window.
// Runs on a clock it is given, so tests drive it. One thread (the logic strand).
class LoginRateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        std::size_t perNameAndAddress = 5;
        std::size_t perConnection = 10;
        std::chrono::seconds window{15 * 60};
        // Past this many failures of a name from all addresses, each further try waits
        // `firstDelay`, then twice as long each time, at most `longestDelay`, after the last one.
        std::size_t perNameBeforeDelays = 10;
        std::chrono::seconds firstDelay{1};
        std::chrono::seconds longestDelay{60};
    };
    // A reserved try.
    struct Reservation {
        std::string nameKey;
        std::string address;
        std::uint64_t connection = 0;
        Clock::time_point at;
    };

    LoginRateLimiter(Limits limits, std::function<Clock::time_point()> now);

    // Reserves a try, or says how long the caller must wait.
    realtime::Expected<Reservation, std::chrono::seconds>
    Reserve(const std::string& nameKey, const std::string& address, std::uint64_t connection);
    // A good sign-in: the try does not count, and the name's failures from that address go.
    void Succeeded(const Reservation& reservation);
    // A try that proved nothing either way (the provider was down): it does not count.
    void Undecided(const Reservation& reservation);
    // A failed try needs no call: its reservation stays as the failure.

private:
    using Failures = std::deque<Clock::time_point>;
    using Pair = std::pair<std::string, std::string>;
    void Prune(Failures& failures, Clock::time_point now) const;
    std::optional<Clock::time_point> LockedUntil(Failures& failures, std::size_t limit,
                                                 Clock::time_point now) const;
    std::optional<Clock::time_point> SlowedUntil(Failures& failures, Clock::time_point now) const;
    template <class Map, class Key> void Forget(Map& map, const Key& key, Clock::time_point at);
    void PruneAll(Clock::time_point now);

    Limits limits_;
    std::function<Clock::time_point()> now_;
    std::map<Pair, Failures> byPair_;
    std::map<std::string, Failures> byName_;
    std::map<std::uint64_t, Failures> byConnection_;
};

} // namespace server
