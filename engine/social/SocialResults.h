#pragma once

#include "engine/social/AccessToken.h"

#include <optional>
#include <string>

namespace engine {

// The end of a social login. `rawResult` is a JSON text for the log (it never holds the token).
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
