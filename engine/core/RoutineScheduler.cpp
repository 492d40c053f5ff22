/*
 * Runs coroutines from a table of reusable records, each found by its index and told apart from
 * earlier users of the slot by a generation number. Start fills a record and runs the routine up
 * to its first wait. A wait reaches SuspendOn, which stores the innermost handle and the
 * condition; Tick later checks that condition through Ready and goes on with Resume. Finish
 * empties the record and puts its index on the free list. A routine that is executing can't be
 * destroyed, so Stop and StopAll only flag it and Resume finishes it once control is back.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

#include <exception>
#include <string>

namespace engine {

namespace detail {
void SuspendOn(std::uint32_t record, std::coroutine_handle<> leaf, const Wait& wait) {
    World::current().scheduler.SuspendOn(record, leaf, wait);
}
} // namespace detail

namespace {
// Generations continue across engines so a handle from an earlier engine never matches.
std::uint32_t nextGeneration = 1;

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

RoutineScheduler::~RoutineScheduler() {
    // Owners are gone by now (destroying a component stops its routines); only frames remain.
    for (Record& r : records_)
        r.root = Routine();
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine)
        return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        // Start values lie 65536 apart (1, 65537, 131073 and so on), which leaves a slot room for
        // the increments Finish makes each time it is reused.
        records_.back().generation = nextGeneration;
        nextGeneration += 1u << 16;
    }
    Record& r = records_[index];
    r.root = std::move(routine);
    r.leaf = r.root.handle();
    // Set before the first Resume, because the routine may suspend as soon as it runs.
    r.root.handle().promise().record = index;
    r.owner = owner;
    r.inUse = true;
    r.stopRequested = false;
    r.suspendFrame = time_.frame;
    ++owner->routineCount_;
    ++running_;
    // Taken before Resume: the routine may end during it, which raises the generation, or start
    // others, which may reallocate the table and leave r dangling. If it has ended by then, the
    // caller gets a handle that is no longer running.
    const Coroutine handle(index, r.generation);
    Resume(index);
    return handle;
}

// Runs the innermost coroutine until it suspends or ends. While resuming is set the frame is on
// the call stack, so a stop only leaves stopRequested, which is acted on below.
void RoutineScheduler::Resume(std::uint32_t index) {
    records_[index].resuming = true;
    std::coroutine_handle<> leaf = records_[index].leaf;
    leaf.resume();
    // The table may have grown while the routine ran.
    Record& r = records_[index];
    r.resuming = false;
    if (r.root.done() || r.stopRequested)
        Finish(index);
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Record& r = records_[index];
    // Held in a local so that the frame dies last, when the slot is already free and the counts
    // are right. A destructor that calls Start may take this very slot.
    Routine doomed = std::move(r.root);
    Component* owner = r.owner;
    r.inUse = false;
    r.owner = nullptr;
    r.leaf = {};
    // Handles from this run stop matching even after the slot is reused: one holding generation 5
    // fails against 6.
    ++r.generation;
    free_.push_back(index);
    --owner->routineCount_;
    --running_;
    if (doomed.done() && doomed.handle().promise().exception)
        Debug::LogError("Routine of '" + owner->name() +
                        "' ended with an error: " + Describe(doomed.handle().promise().exception));
    // Destroying the frame runs its locals' destructors, which may start or stop routines.
}

void RoutineScheduler::Stop(const Coroutine& handle) {
    if (!IsRunning(handle))
        return;
    Record& r = records_[handle.record_];
    if (r.resuming)
        r.stopRequested = true;
    else
        Finish(handle.record_);
}

void RoutineScheduler::StopAll(Component* owner) {
    // Stops early once the owner has no routines left. The size is read again each round because
    // Finish can lead to new records.
    for (std::uint32_t i = 0; i < records_.size() && owner->routineCount_ > 0; ++i) {
        Record& r = records_[i];
        if (!r.inUse || r.owner != owner)
            continue;
        if (r.resuming)
            r.stopRequested = true;
        else
            Finish(i);
    }
}

bool RoutineScheduler::IsRunning(const Coroutine& handle) const {
    if (handle.record_ >= records_.size())
        return false;
    const Record& r = records_[handle.record_];
    // A routine stopped from within its own run counts as ended at once, though its record lives
    // until Resume gets control back.
    return r.inUse && r.generation == handle.generation_ && !r.stopRequested;
}

void RoutineScheduler::SuspendOn(std::uint32_t record, std::coroutine_handle<> leaf,
                                 const detail::Wait& wait) {
    if (record >= records_.size() || !records_[record].inUse) {
        Debug::LogError("A routine awaited outside StartCoroutine; it will never resume");
        return;
    }
    Record& r = records_[record];
    r.leaf = leaf;
    r.wait = wait;
    r.suspendFrame = time_.frame;
    // Turns the duration into a deadline on the matching clock: with scaled at 2,000,000,000 ns, a
    // wait of half a second ends at 2,500,000,000. A time scale of 0 therefore holds scaled waits
    // but not real ones.
    if (wait.kind == detail::Wait::Kind::ScaledTime)
        r.wait.nanoseconds = time_.scaled + wait.nanoseconds;
    else if (wait.kind == detail::Wait::Kind::RealTime)
        r.wait.nanoseconds = time_.unscaled + wait.nanoseconds;
}

bool RoutineScheduler::Ready(Record& r) {
    switch (r.wait.kind) {
    case detail::Wait::Kind::Frame:
        return true;
    case detail::Wait::Kind::ScaledTime:
        return time_.scaled >= r.wait.nanoseconds;
    case detail::Wait::Kind::RealTime:
        return time_.unscaled >= r.wait.nanoseconds;
    case detail::Wait::Kind::Poll:
        return r.wait.poll(r.wait.context);
    }
    return true;
}

void RoutineScheduler::Tick() {
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        // A routine that suspended in frame 10 is first looked at in frame 11. This also skips
        // records that resumed routines add while the loop runs, so it comes to an end.
        if (!r.inUse || r.resuming || r.suspendFrame >= time_.frame)
            continue;
        bool ready;
        try {
            ready = Ready(r);
        } catch (const std::exception& e) {
            Debug::LogError("Routine of '" + r.owner->name() +
                            "' stopped: its wait condition failed: " + e.what());
            Finish(i);
            continue;
        }
        if (ready)
            Resume(i);
    }
}

} // namespace engine
