#pragma once

#include "client/session/UserDetail.h"

#include <cstdint>
#include <optional>
#include <string>

namespace client {

/// The signed-in user's session values, shared by every screen. Frame loop only.
/// They live for the whole process; a logout does not clear them, the next sign-in overwrites them.
class MyInfo {
public:
    static inline std::string username;
    static inline std::int32_t myBalance = 10000;
    /// User name of the selected club's manager; absent until a club is shown.
    static inline std::optional<std::string> clubCreator;
    static inline std::string clubId;
    static inline double clubBalance = 0;
    static inline double longitude = 0;
    static inline double latitude = 0;
    static inline std::optional<UserDetail> userData;

    /// Back to the values of a fresh start; for test fixtures.
    static void Reset();
};

} // namespace client
