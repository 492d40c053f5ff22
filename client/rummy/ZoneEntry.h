#pragma once

#include "client/session/SFSCallbacks.h"

#include <string>

namespace client::rummy {

// Connects if need be and logs into `zone` under the signed-in name (MyInfo), proving it with the
// session token, leaving the zone the player is in first. A login already in `zone` counts as
// done at once. A connection that fails gives the failure the player's sentence about the game
// server (ConnectionFailure), a refused login the server's text.
void EnterZone(const std::string& zone, SuccessCallback success, FailureCallback failure);

} // namespace client::rummy
