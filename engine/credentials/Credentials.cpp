/*
 * Creates the credential store on first use and has it polled through the engine's earlyUpdate
 * event. The store and its subscription share one process-wide State, which a handler registered
 * with ProcessState clears.
 */
#include "engine/credentials/Credentials.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Subscription.h"
#include "engine/credentials/MemoryCredentialStore.h"
#include "engine/credentials/SecretServiceCredentialStore.h"

namespace engine {

namespace {

struct State {
    std::shared_ptr<CredentialStore> store;
    Subscription poll;
};

State& state() {
    static State* s = [] {
        static State instance;
        ProcessState::Register(&instance, [] {
            instance.poll = {};
            instance.store.reset();
        });
        return &instance;
    }();
    return *s;
}

bool OnVirtualClock() {
    // Testing exists() first keeps current() from being reached without an engine. With no engine,
    // or a clock that is not a VirtualClock, the answer is false and store() picks the keyring.
    return Engine::exists() && dynamic_cast<VirtualClock*>(&Engine::current().clock()) != nullptr;
}

} // namespace

CredentialStore& Credentials::store() {
    State& s = state();
    if (!s.store) {
        if (OnVirtualClock())
            SetStore(std::make_shared<MemoryCredentialStore>());
        else
            SetStore(std::make_shared<SecretServiceCredentialStore>());
    }
    return *s.store;
}

void Credentials::SetStore(std::shared_ptr<CredentialStore> store) {
    State& s = state();
    s.store = std::move(store);
    s.poll = {};
    if (s.store && Engine::exists())
        s.poll = Engine::current().earlyUpdate().Subscribe([] {
            if (state().store)
                state().store->Poll();
        });
}

} // namespace engine
