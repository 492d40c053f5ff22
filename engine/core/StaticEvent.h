#pragma once

#include "engine/core/Event.h"
#include "engine/core/ProcessState.h"

namespace engine {

// A process-wide event (a static member) that drops its handlers whenever an Engine is created
// or destroyed, so no test sees handlers another left behind.
template <class... Args> class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        ProcessState::Register(this, [this] { this->Reset(); });
    }
    ~StaticEvent() { ProcessState::Unregister(this); }
};

} // namespace engine
