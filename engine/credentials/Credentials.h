#pragma once

#include "engine/credentials/CredentialStore.h"

#include <memory>

namespace engine {

// Process-wide access to the credential store. Until the app or a test sets one, it is the
// desktop keyring (SecretServiceCredentialStore) on a wall-clock engine and an empty
// MemoryCredentialStore on a virtual clock, so no test ever touches the user's keyring. The store
// in use is polled at the start of every frame. Reset when an engine is created or destroyed.
// Frame loop only.
class Credentials {
public:
    static CredentialStore& store();
    static void SetStore(std::shared_ptr<CredentialStore> store);
};

} // namespace engine
