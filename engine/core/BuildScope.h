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
};

} // namespace engine
