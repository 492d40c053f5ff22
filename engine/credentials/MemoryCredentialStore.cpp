/*
 * Queues each operation as a closure that Poll() later runs in request order, so both the effect
 * on the secrets and the answer happen at delivery.
 */
#include "engine/credentials/MemoryCredentialStore.h"

namespace engine {

void MemoryCredentialStore::Store(const std::string& name, const std::string& secret, Done done) {
    calls.push_back("store " + name);
    // The closure reads `available` when it runs, so a test that switches it off between the
    // request and Poll() makes this operation fail.
    pending_.push_back([this, name, secret, done = std::move(done)] {
        if (available)
            secrets[name] = secret;
        if (done)
            done(available ? "" : kUnavailable);
    });
}

void MemoryCredentialStore::Lookup(const std::string& name, Found found) {
    calls.push_back("lookup " + name);
    pending_.push_back([this, name, found = std::move(found)] {
        CredentialLookup lookup;
        if (!available) {
            // An unknown name sets neither field: ok() is then true with no secret, which tells
            // "not found" apart from a failure.
            lookup.error = kUnavailable;
        } else if (auto it = secrets.find(name); it != secrets.end()) {
            lookup.secret = it->second;
        }
        if (found)
            found(lookup);
    });
}

void MemoryCredentialStore::Erase(const std::string& name, Done done) {
    calls.push_back("erase " + name);
    pending_.push_back([this, name, done = std::move(done)] {
        if (available)
            secrets.erase(name);
        if (done)
            done(available ? "" : kUnavailable);
    });
}

void MemoryCredentialStore::Poll() {
    // Answers asked for while delivering wait for the next poll, as with a real keyring.
    std::deque<std::function<void()>> ready;
    ready.swap(pending_);
    for (auto& answer : ready)
        answer();
}

} // namespace engine
