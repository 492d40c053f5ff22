#pragma once

#include "engine/core/DateTime.h"

#include <string>
#include <vector>

namespace engine {

// The social provider's token of the signed-in account.
struct AccessToken {
    // The bearer token itself: a secret, never logged.
    std::string tokenString;
    DateTime expirationTime;
    // The provider's account id.
    std::string userId;
    // The permissions the player granted.
    std::vector<std::string> permissions;
};

} // namespace engine
