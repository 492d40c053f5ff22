#pragma once

#include "client/session/UserDetail.h"

#include <cstdint>
#include <optional>
#include <string>

namespace client {

/// The signed-in user's session values, shared by every screen. Frame loop only.
/// They live for the whole process; a logout does not clear them, the next sign-in overwrites them.
/// A new engine (each test) starts them afresh.
class MyInfo {
public:
    static std::string username;
    /// The name screens show: the social profile's name after a social sign-in (the server's
    /// user name is then the account's number), else the user name.
    static std::string displayName;
    static std::int32_t myBalance;
    /// User name of the selected club's manager; absent until a club is shown.
    static std::optional<std::string> clubCreator;
    static std::string clubId;
    static double clubBalance;
    static double longitude;
    static double latitude;
    static std::optional<UserDetail> userData;
    /// The session token of the latest sign-in ("tk" of its answer): a reconnect's zone login
    /// proves the name with it. In memory only: never in the settings, the keyring or a log.
    static std::string sessionToken;

    /// Back to the values of a fresh start.
    static void Reset();
};

} // namespace client
