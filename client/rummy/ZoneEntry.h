#pragma once

#include "client/session/SFSCallbacks.h"

#include <string>

namespace client::rummy {

// Connects if need be and logs into `zone` under the signed-in name (MyInfo), proving it with the
// session token, leaving the zone the player is in first. A login already in `zone` counts as
// done at once.
void EnterZone(const std::string& zone, SuccessCallback success, FailureCallback failure);

} // namespace client::rummy
