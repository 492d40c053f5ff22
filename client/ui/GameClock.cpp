#include "client/ui/GameClock.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <exception>
#include <string>

namespace client {

bool GameClock::instantiated = false;
std::vector<ClockEvent> GameClock::allEvents;
std::vector<int> GameClock::hourlyEventIndexes;
int GameClock::lastUpdatedHour = -1;
engine::Ref<GameClock> GameClock::host_;

namespace {
std::uint64_t nextEventId = 1;

const bool registered = [] {
    engine::ProcessState::Register(&GameClock::allEvents, [] {
        GameClock::instantiated = false;
        GameClock::allEvents.clear();
        GameClock::hourlyEventIndexes.clear();
        GameClock::lastUpdatedHour = -1;
    });
    return true;
}();

// Events are due to the second: an event at 11:00:00.000 must still count as due at
// 11:00:00.004, when the tick of that second runs.
engine::DateTime WholeSecond(engine::DateTime t) {
    t.millisecond = 0;
    return t;
}
} // namespace

void GameClock::EnsureHost() {
    if (!instantiated && !host_)
        host_ = engine::GameObject::Create("GameClock")->AddComponent<GameClock>();
}

void GameClock::AddEvent(ClockEvent event) {
    EnsureHost();
    event.id_ = nextEventId++;
    allEvents.push_back(std::move(event));
    UpdateHourlyList();
}

void GameClock::RemoveEvent(int index) {
    EnsureHost();
    if (index >= 0 && index < static_cast<int>(allEvents.size()))
        allEvents.erase(allEvents.begin() + index);
    UpdateHourlyList();
}

void GameClock::UpdateHourlyList() {
    hourlyEventIndexes.clear();
    const engine::DateTime now = WholeSecond(engine::Clock::Now());
    for (int i = 0; i < static_cast<int>(allEvents.size()); ++i) {
        const double minutes = (WholeSecond(allEvents[i].invokeTime) - now).totalMinutes();
        if (minutes >= 0 && minutes < 65)
            hourlyEventIndexes.push_back(i);
    }
}

engine::DateTime GameClock::GetFutureTime(int seconds) {
    return engine::Clock::Now().AddSeconds(seconds);
}

void GameClock::OnEnable() {
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    gameObject()->name = "GameClock";
    host_ = this;
    instantiated = true;
    RestartClock();
}

void GameClock::OnDestroy() {
    if (host_ == this) {
        instantiated = false;
        host_.Reset();
    }
}

void GameClock::OnApplicationPause(bool paused) {
    if (!paused)
        RestartClock();
}

void GameClock::OnApplicationFocus(bool focused) {
    if (focused)
        RestartClock();
}

void GameClock::RestartClock() {
    StopCoroutine(clock_);
    clock_ = StartCoroutine(ClockRoutine());
}

engine::Routine GameClock::ClockRoutine() {
    while (true) {
        Tick();
        // Real time: a changed game time scale must not make the clock skip seconds.
        const int millisecond = engine::Clock::Now().millisecond;
        co_await engine::WaitForSecondsRealtime{(1000 - millisecond) / 1000.0};
    }
}

void GameClock::Tick() {
    const engine::DateTime now = engine::Clock::Now();
    if (now.hour != lastUpdatedHour) {
        lastUpdatedHour = now.hour;
        UpdateHourlyList();
    }
    // The whole date-time is compared, not only minute and second: the list reaches 65
    // minutes ahead, and an event an hour away has the same minute and second as now.
    const engine::DateTime second = WholeSecond(now);
    std::vector<std::uint64_t> due;
    for (int i : hourlyEventIndexes)
        if (i < static_cast<int>(allEvents.size()) &&
            WholeSecond(allEvents[i].invokeTime) == second)
            due.push_back(allEvents[i].id_);

    // An action may add or remove events, so each due event is looked up again by its id.
    auto find = [](std::uint64_t id) {
        return std::find_if(allEvents.begin(), allEvents.end(),
                            [id](const ClockEvent& e) { return e.id_ == id; });
    };
    for (std::uint64_t id : due) {
        auto it = find(id);
        if (it == allEvents.end())
            continue;
        const std::function<void()> action = it->action;
        try {
            if (action)
                action();
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("Clock event failed: ") + e.what());
        } catch (...) {
            engine::Debug::LogWarning("Clock event failed: unknown exception");
        }
        it = find(id);
        if (it != allEvents.end())
            RemoveEvent(static_cast<int>(it - allEvents.begin()));
    }
}

} // namespace client
