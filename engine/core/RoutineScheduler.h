#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Routine.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
struct TimeState;

// Runs the routines of every component: starts them, resumes those whose wait has elapsed
// once per frame, and destroys them when stopped. Its table only grows, so a frame in steady
// state allocates nothing. Frame loop only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();

    Coroutine Start(Component* owner, Routine routine);
    void Stop(const Coroutine& handle);
    void StopAll(Component* owner);
    bool IsRunning(const Coroutine& handle) const;
    // Resumes every routine whose wait has elapsed (not those suspended during this frame).
    void Tick();
    void SuspendOn(std::uint32_t record, std::coroutine_handle<> leaf, const detail::Wait& wait);
    std::size_t runningCount() const { return running_; }

private:
    struct Record {
        Routine root;
        std::coroutine_handle<> leaf;
        detail::Wait wait;
        Component* owner = nullptr;
        std::uint64_t suspendFrame = 0;
        std::uint32_t generation = 1;
        bool inUse = false;
        bool resuming = false;
        bool stopRequested = false;
    };

    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    bool Ready(Record& record);

    const TimeState& time_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::size_t running_ = 0;
};

} // namespace engine
