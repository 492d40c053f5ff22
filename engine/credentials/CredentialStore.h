#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// What a look-up found: the secret, nothing (no such credential), or why the store could not
// say (`error` set, e.g. no keyring answers).
struct CredentialLookup {
    std::optional<std::string> secret;
    std::string error;

    bool ok() const { return error.empty(); }
};

// The platform's secure storage for secrets (the remembered password), by name. Operations may
// take a while (the desktop keyring is another process), so answers come back through callbacks
// delivered from Poll() on the frame loop; a callback may be empty. A store never keeps a secret
// anywhere less safe when it cannot reach its keyring: it reports the error instead.
// Frame loop only.
class CredentialStore {
public:
    // Empty on success, else why the store could not do it.
    using Done = std::function<void(const std::string& error)>;
    using Found = std::function<void(const CredentialLookup& lookup)>;

    virtual ~CredentialStore() = default;

    // Stores `secret` under `name`, replacing an earlier one.
    virtual void Store(const std::string& name, const std::string& secret, Done done) = 0;
    virtual void Lookup(const std::string& name, Found found) = 0;
    // Removing a credential that does not exist succeeds.
    virtual void Erase(const std::string& name, Done done) = 0;
    // Delivers the answers that are ready.
    virtual void Poll() = 0;
    // Operations asked for and not yet answered.
    virtual std::size_t pendingCount() const = 0;
};

} // namespace engine
