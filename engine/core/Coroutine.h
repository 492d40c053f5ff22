#pragma once

#include <cstdint>

namespace engine {

// Handle to a started routine, for StopCoroutine. Reads false once the routine has ended or
// been stopped. Cheap to copy.
class Coroutine {
public:
    Coroutine() = default;
    bool running() const;
    explicit operator bool() const { return running(); }

private:
    friend class RoutineScheduler;
    Coroutine(std::uint32_t record, std::uint32_t generation)
        : record_(record), generation_(generation) {}
    std::uint32_t record_ = 0xffffffffu;
    std::uint32_t generation_ = 0;
};

} // namespace engine
