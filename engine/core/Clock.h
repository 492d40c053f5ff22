#pragma once

#include "engine/core/DateTime.h"

#include <cstdint>

namespace engine {

// The source of real time for the frame loop and of the local date-time.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic real time in nanoseconds from an arbitrary origin.
    virtual std::int64_t nanoseconds() const = 0;
    // The local wall-clock date-time.
    virtual DateTime localNow() const = 0;

    // The current engine's local date-time (what GameClock and UIClock call "now").
    static DateTime Now();
};

// A clock that moves only when told: tests step it frame by frame. Its date-time is a
// settable start plus the time advanced since.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(DateTime start = DateTime{2024, 1, 1, 12, 0, 0, 0}) : start_(start) {}

    std::int64_t nanoseconds() const override { return now_; }
    DateTime localNow() const override {
        return start_.AddMilliseconds((now_ - startNs_) / 1000000);
    }

    void AdvanceNanoseconds(std::int64_t ns) { now_ += ns; }
    void Advance(double seconds) {
        AdvanceNanoseconds(static_cast<std::int64_t>(seconds * 1e9 + 0.5));
    }
    // Makes localNow() read `now` from here on; real time is not affected.
    void SetNow(DateTime now) {
        start_ = now;
        startNs_ = now_;
    }

private:
    DateTime start_;
    std::int64_t now_ = 0;
    std::int64_t startNs_ = 0;
};

// The machine's steady clock and local time zone.
class WallClock final : public Clock {
public:
    std::int64_t nanoseconds() const override;
    DateTime localNow() const override;
};

} // namespace engine
