#pragma once

#include "realtime/Expected.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>

namespace server {

// New accounts per address over a sliding window. A sign-up is reserved before its password is
// hashed, so sign-ups that race are counted at once; one that is refused later is cancelled and
// does not count. Runs on a clock it is given. One thread (the logic strand).
class SignUpRateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        std::size_t perAddress = 5;
        std::chrono::seconds window{60 * 60};
    };
    struct Reservation {
        std::string address;
        Clock::time_point at;
    };

    SignUpRateLimiter(Limits limits, std::function<Clock::time_point()> now);

    // Reserves a sign-up, or says how long the caller must wait.
    realtime::Expected<Reservation, std::chrono::seconds> Reserve(const std::string& address);
    void Cancel(const Reservation& reservation);

private:
    Limits limits_;
    std::function<Clock::time_point()> now_;
    std::map<std::string, std::deque<Clock::time_point>> byAddress_;
};

} // namespace server
