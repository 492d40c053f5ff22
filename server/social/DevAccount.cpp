/*
 * Turns a typed name into a made-up account without storing anything. The id is cut from a SHA-256
 * of the folded name, so it survives restarts. ForName takes the name as it is, so check it with
 * IsValidName first.
 */
#include "server/social/DevAccount.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sodium.h>

namespace server {
namespace {

std::string Fold(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

} // namespace

bool DevAccount::IsValidName(std::string_view name) {
    return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

DevAccount DevAccount::ForName(std::string_view name) {
    const std::string folded = Fold(name);
    const std::string input = "marigolds-dev-provider:" + folded;
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(input.data()), input.size());
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        // Takes the first eight bytes with the highest first, so the id is the same on machines of
        // either byte order.
        value = (value << 8) | digest[i];
    }
    // "1" and 14 digits: a stable, numeric id like the provider's own.
    char id[16];
    // The remainder has at most 14 digits and is padded with zeros: 42 gives "100000000000042".
    // With the terminator that exactly fills the 16 bytes.
    std::snprintf(id, sizeof id, "1%014llu",
                  static_cast<unsigned long long>(value % 100000000000000ULL));
    DevAccount account;
    account.id = id;
    account.firstName = std::string(name);
    account.lastName = "Tester";
    account.name = account.firstName + " " + account.lastName;
    // Tests the folded name, so "NOEMAIL-x" has no address either.
    if (!folded.starts_with("noemail-")) {
        account.email = folded + "@example.test";
    }
    return account;
}

} // namespace server
