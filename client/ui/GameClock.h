#pragma once

#include "client/ui/ClockEvent.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"

#include <vector>

namespace client {

// Calls scheduled clock events at their local date-time, checked once per wall-clock second.
// Only events due within the next 65 minutes are checked each second; the list of those is
// rebuilt when the hour changes and whenever events are added or removed. The host object
// "GameClock" is made on first use and survives scene loads. Frame loop only.
class GameClock : public engine::Component {
public:
    // Whether the host exists.
    static bool instantiated;
    static std::vector<ClockEvent> allEvents;
    // Indexes into allEvents of the events due within 65 minutes.
    static std::vector<int> hourlyEventIndexes;
    static int lastUpdatedHour;

    static void AddEvent(ClockEvent event);
    // Removes the event at `index` when it is within the list.
    static void RemoveEvent(int index);
    static void UpdateHourlyList();
    // Now plus whole seconds.
    static engine::DateTime GetFutureTime(int seconds);

protected:
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    static void EnsureHost();
    static void Tick();
    engine::Routine ClockRoutine();
    void RestartClock();

    // Guards against a second host while the first waits for its OnEnable in a build scope.
    static engine::Ref<GameClock> host_;
    engine::Coroutine clock_;
};

} // namespace client
