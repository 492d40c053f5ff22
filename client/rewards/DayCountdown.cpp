/*
 * Counts the rest of a day down in seconds by each frame's game time: Begin sets the count, Update
 * lowers it and writes the label.
 */
#include "client/rewards/DayCountdown.h"

#include "engine/core/Time.h"
#include "engine/ui/Label.h"

#include <cmath>
#include <cstdio>

namespace client {

void DayCountdown::Begin(std::int64_t minutes) {
    running_ = minutes < kDayMinutes;
    // With 30 minutes gone, (1440 - 30) * 60 = 84600 seconds are left, which reads "23:30:00".
    remaining_ = running_ ? double(kDayMinutes - minutes) * 60 : 0;
}

std::string DayCountdown::Format(double seconds) {
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600 % 24, whole / 60 % 60,
                  whole % 60);
    return text;
}

void DayCountdown::Update() {
    if (!running_)
        return;
    remaining_ -= engine::Time::deltaTime();
    // Clamped before the label is written, so the frame that ends the count still writes
    // "00:00:00".
    if (remaining_ <= 0) {
        remaining_ = 0;
        running_ = false;
    }
    if (target)
        target->text = Format(remaining_);
}

} // namespace client
