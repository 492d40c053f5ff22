/*
 * Reads the machine's time: the steady clock for frame timing, the system clock for the local
 * date-time.
 */
#include "engine/core/Clock.h"

#include "engine/core/World.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime Clock::Now() {
    return World::current().clock().localNow();
}

std::int64_t WallClock::nanoseconds() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

DateTime WallClock::localNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Whole seconds in time_t lose the fraction, so it is taken from the same reading; a second
    // reading could fall in the next second.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    // tm counts years from 1900 and months from 0.
    return DateTime{local.tm_year + 1900,
                    local.tm_mon + 1,
                    local.tm_mday,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(ms.count())};
}

} // namespace engine
