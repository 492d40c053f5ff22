#pragma once

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Label;
}

namespace client {

// Shows a running clock in a label, "HH:mm:ss" by default: the time since refTime, or the time
// left until it with countdown. With the default refTime (year 1) and counting up it shows the
// time of day. Hidden leading parts fold into the first part shown (hours hidden: total
// minutes). A negative part shows "00" everywhere. Frame loop only.
class UIClock : public engine::Component {
public:
    engine::Ref<engine::Label> text;
    engine::DateTime refTime{};
    bool countdown = false;
    bool showHours = true;
    bool showMinutes = true;
    bool showSeconds = true;
    // Seconds of game time between refreshes.
    float updateInterval = 0.25f;
    // A date-time text for Test(), e.g. "2024-03-05 09:07:03".
    std::string testRefTime;

    // Counts up from the default reference time.
    void StartClock();
    // Keeps the current flags.
    void StartClock(engine::DateTime ref);
    void StartClock(engine::DateTime ref, bool countdownMode, bool hours, bool minutes,
                    bool seconds);
    // Sets the reference time to now and stops refreshing.
    void StopClock();
    // Starts with testRefTime and the current flags; logs an error when it cannot be read.
    void Test();

protected:
    void OnEnable() override;

private:
    // The text for a span between now and the reference, under the current flags.
    std::string Format(const engine::TimeSpan& span, bool defaultRef) const;
    void Restart();
    engine::Routine Run();

    engine::Coroutine cr_;
};

} // namespace client
