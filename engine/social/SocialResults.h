#pragma once

#include "engine/social/AccessToken.h"

#include <optional>
#include <string>

namespace engine {

// The end of a social login. `rawResult` is the outcome as JSON text; it never holds the token,
// but it holds the account id, so it stays out of the log.
// Cancelled (the player refused or closed the page) and failed logins carry no token.
struct LoginResult {
    std::string rawResult;
    std::string error;
    bool cancelled = false;
    std::optional<AccessToken> accessToken;
};

// The answer to a graph request: the provider's text, and `error` when it failed.
struct GraphResult {
    long statusCode = 0;
    std::string rawResult;
    std::string error;
};

} // namespace engine
