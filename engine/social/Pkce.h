#pragma once

#include <string>
#include <string_view>

namespace engine {

// The pieces of an OAuth 2.0 authorization-code login with PKCE (S256).
struct Pkce {
    // 43 characters of base64url from 32 random bytes.
    std::string verifier;
    // base64url(SHA-256(verifier)), no padding.
    std::string challenge;
    // 32 hex digits, random: ties the redirect to this login.
    std::string state;

    static Pkce Make();
    static std::string ChallengeOf(std::string_view verifier);
    // Percent-encodes everything but the unreserved characters.
    static std::string UrlEncode(std::string_view text);
};

} // namespace engine
