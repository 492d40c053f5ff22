/*
 * Writes the time between now and refTime into a label from a coroutine that loops until stopped.
 * The StartClock overloads end in the longest one, which stores the settings and restarts the
 * loop. Format turns the span into text on each pass.
 */
#include "client/ui/UIClock.h"

#include "engine/core/Clock.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace client {

void UIClock::StartClock() {
    StartClock(engine::DateTime{}, false, showHours, showMinutes, showSeconds);
}

void UIClock::StartClock(engine::DateTime ref) {
    StartClock(ref, countdown, showHours, showMinutes, showSeconds);
}

void UIClock::StartClock(engine::DateTime ref, bool countdownMode, bool hours, bool minutes,
                         bool seconds) {
    refTime = ref;
    countdown = countdownMode;
    showHours = hours;
    showMinutes = minutes;
    showSeconds = seconds;
    // On an inactive clock the settings are just stored, and OnEnable starts the loop with them.
    if (isActiveAndEnabled())
        Restart();
}

void UIClock::StopClock() {
    refTime = engine::Clock::Now();
    if (isActiveAndEnabled())
        StopCoroutine(cr_);
}

void UIClock::Test() {
    const auto parsed = engine::DateTime::Parse(testRefTime);
    if (!parsed) {
        engine::Debug::LogError("UIClock: cannot read the test time \"" + testRefTime + "\"");
        return;
    }
    StartClock(*parsed);
}

void UIClock::OnEnable() {
    Restart();
}

void UIClock::Restart() {
    // Ends the earlier loop first, so that a single one writes the label.
    StopCoroutine(cr_);
    cr_ = StartCoroutine(Run());
}

std::string UIClock::Format(const engine::TimeSpan& span, bool defaultRef) const {
    std::vector<double> parts;
    // The first part shown takes the whole span, later ones the remainder. For 90 minutes, hours
    // and minutes give "01:30", while minutes and seconds give "90:00". With the default reference
    // each part is the plain clock field, without the days since year 1.
    if (showHours)
        parts.push_back(defaultRef ? span.hours() : span.totalHours());
    if (showMinutes)
        parts.push_back(defaultRef || showHours ? span.minutes() : span.totalMinutes());
    if (showSeconds)
        parts.push_back(defaultRef || showMinutes ? span.seconds() : span.totalSeconds());

    bool negative = false;
    for (double& p : parts) {
        // Rounding down makes a slightly negative part count: half a second past a countdown's
        // end, total hours become -1, so every part prints "00".
        p = std::floor(p);
        negative = negative || p < 0;
    }
    std::string out;
    for (double p : parts) {
        if (!out.empty())
            out += ':';
        if (negative) {
            out += "00";
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(p));
            out += buf;
        }
    }
    return out;
}

engine::Routine UIClock::Run() {
    // Read once per run, so a new refTime needs a Restart for this choice to follow it.
    const bool defaultRef = refTime.year == 1;
    while (true) {
        const engine::DateTime now = engine::Clock::Now();
        const engine::TimeSpan span = countdown ? refTime - now : now - refTime;
        if (engine::Label* label = text.get())
            label->text = Format(span, defaultRef);
        co_await engine::WaitForSeconds{updateInterval};
    }
}

} // namespace client
