/*
 * Counts a duration down on frame time and writes it to the label. Begin shows the count at once,
 * Update lowers it while it runs, and Clear stops it and puts the no-end text in its place.
 */
#include "client/teenpatti/ExtensionCountdown.h"

#include "client/rewards/DayCountdown.h"
#include "client/services/Localization.h"
#include "client/teenpatti/LiveTableTexts.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client {

void ExtensionCountdown::Begin(double seconds) {
    remaining_ = std::max(seconds, 0.0);
    running_ = remaining_ > 0;
    Write();
}

void ExtensionCountdown::Clear() {
    running_ = false;
    if (target)
        target->text =
            Localization::GetString(live_table_texts::kExtension, {live_table_texts::kNoExtension});
}

void ExtensionCountdown::Update() {
    if (!running_)
        return;
    remaining_ -= engine::Time::deltaTime();
    // A frame of 0.02 s can take 0.01 down to -0.01; without the reset to 0 the last text would
    // come from a negative time.
    if (remaining_ <= 0) {
        remaining_ = 0;
        running_ = false;
    }
    Write();
}

void ExtensionCountdown::Write() {
    if (target)
        target->text = Localization::GetString(live_table_texts::kExtension,
                                               {DayCountdown::Format(remaining_)});
}

} // namespace client
