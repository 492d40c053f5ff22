#pragma once

#include <functional>

namespace engine {

// Registry of process-wide state (static events, static instances, caches) that must start
// clean in every test. Creating or destroying an Engine calls every registered reset.
class ProcessState {
public:
    using Reset = std::function<void()>;

    // Registers a reset under a key (usually the address of the state); replaces an earlier one.
    static void Register(const void* key, Reset reset);
    static void Unregister(const void* key);
    // Runs every registered reset in registration order.
    static void ResetAll();
};

} // namespace engine
