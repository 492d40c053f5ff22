#pragma once

namespace engine {

// While a scope is open, components added get Awake and OnEnable only when the outermost scope
// closes, in the order they were added, so a builder can set their fields first. Scene loads
// and templates open one for their builders.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

    // Lifts every open scope for its lifetime: components added meanwhile wake at once (an
    // on-demand host made inside a builder can start routines), scopes opened and closed
    // meanwhile wake only their own, and those the builder added before wait as they did.
    class Suspend {
    public:
        Suspend();
        ~Suspend();
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;
    };
};

} // namespace engine
