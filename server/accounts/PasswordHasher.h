#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// argon2id hashes in libsodium's self-describing string form (crypto_pwhash_str), so a hash
// made with other limits still verifies. Thread-safe; slow on purpose: call it off the strand.
class PasswordHasher {
public:
    // Interactive: libsodium's interactive limits (the default). Minimum: its smallest, for
    // tests only.
    enum class Strength { Interactive, Minimum };

    explicit PasswordHasher(Strength strength = Strength::Interactive);

    // The hash, or nothing when the system cannot give the memory.
    std::optional<std::string> Hash(std::string_view password) const;
    bool Verify(const std::string& hash, std::string_view password) const;
    // Spends the time of one verification, so that an unknown name answers as slowly as a
    // wrong password. Until the decoy hash it verifies against exists, a call makes one, which
    // costs the same; calls racing at the start each make their own, so none waits for another.
    void VerifyNothing(std::string_view password) const;

private:
    unsigned long long opsLimit_;
    std::size_t memLimit_;
    bool sodiumReady_ = false;
    // decoy_ is written once, under the mutex, before decoyReady_ is set; read only after.
    mutable std::mutex decoyMutex_;
    mutable std::atomic<bool> decoyReady_ = false;
    mutable std::string decoy_;
};

} // namespace server
