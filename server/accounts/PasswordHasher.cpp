/*
 * Hashes and checks passwords with libsodium's argon2id. The strength chosen at construction sets
 * the cost of new hashes, while Verify reads cost and salt from the stored hash itself.
 */
#include "server/accounts/PasswordHasher.h"

#include <sodium.h>

namespace server {

PasswordHasher::PasswordHasher(Strength strength)
    : opsLimit_(strength == Strength::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                                  : crypto_pwhash_OPSLIMIT_MIN),
      memLimit_(strength == Strength::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                  : crypto_pwhash_MEMLIMIT_MIN),
      sodiumReady_(sodium_init() >= 0) {}

std::optional<std::string> PasswordHasher::Hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) const {
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

// Spends the work of a check when there is no hash to compare with. The first call pays with a
// Hash instead, and later ones verify against the decoy it leaves.
void PasswordHasher::VerifyNothing(std::string_view password) const {
    if (!sodiumReady_) {
        return;
    }
    if (decoyReady_.load(std::memory_order_acquire)) {
        Verify(decoy_, password);
        return;
    }
    std::optional<std::string> made = Hash("decoy password");
    std::lock_guard lock(decoyMutex_);
    // Threads may race to make the decoy, but only the first stores it: once the flag is set,
    // others read decoy_ without the lock.
    if (made && !decoyReady_.load(std::memory_order_relaxed)) {
        decoy_ = std::move(*made);
        decoyReady_.store(true, std::memory_order_release);
    }
}

} // namespace server
