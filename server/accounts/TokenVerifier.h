#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace server {

// Asks the social provider whose account an access token belongs to (GET /me?fields=id with the
// token as a bearer token; a token outside the bearer-token characters is refused unsent).
// Blocking, with a time-out: call it off the logic strand.
// Thread-safe.
class TokenVerifier {
public:
    struct Result {
        enum class Status { Verified, Refused, Unreachable } status;
        // The provider's account id, when verified.
        std::string id;
        // Why not, for the log (never holds the token).
        std::string reason;
    };

    // `baseUrl`: "http://host:port" (or "https://") of the provider; empty: every check is
    // Unreachable. `caFile`: the authority of an https provider; empty: the system's store.
    TokenVerifier(std::string baseUrl, std::chrono::milliseconds timeout,
                  std::filesystem::path caFile = {});

    Result Verify(const std::string& accessToken) const;
    // Reads the provider's answer to the profile request: its HTTP status and body.
    static Result ReadAnswer(int status, std::string_view body);
    const std::string& baseUrl() const { return baseUrl_; }

private:
    std::string baseUrl_;
    std::chrono::milliseconds timeout_;
    std::filesystem::path caFile_;
};

} // namespace server
