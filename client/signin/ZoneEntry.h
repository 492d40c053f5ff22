#pragma once

#include "client/session/SFSCallbacks.h"

#include <functional>
#include <string>

namespace client {

/// The first phase both sign-in requests share: open the connection when there is none, then
/// log into "cardroomZone" or switch to it, and hand over to the request. Frame loop only.
class ZoneEntry {
public:
    static constexpr const char* kZone = "cardroomZone";

    /// Whether the phase had to open the connection; the registration reports it in "dt".
    enum class Path { OpenedConnection, ReusedConnection };
    using ReadyCallback = std::function<void(Path)>;

    /// Enters "cardroomZone", logging in under `zoneLoginName` with an empty password where a
    /// zone login is needed, then calls `onReady`. On a failure the loader is hidden (a refused
    /// zone login also goes to the debug log as "login Error : ") before `onFailure` gets the
    /// text for the player: a sentence about the game server when it cannot be reached, the
    /// server's refusal (translated when the language pack has it) otherwise.
    static void EnterMainZone(const std::string& zoneLoginName, ReadyCallback onReady,
                              FailureCallback onFailure);
};

} // namespace client
