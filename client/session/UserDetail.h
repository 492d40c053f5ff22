#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

struct UserDetailReadResult;

/// The user record the server sends at sign-in, as JSON text keyed by these member names.
struct UserDetail {
    std::string username;
    std::string password;
    std::string email;
    std::string phoneNumber;
    std::string deviceType;
    std::string deviceId;
    std::string lastLoginTime;
    std::string signUpDateTime;
    std::string bonusCollectTime;
    std::int64_t bonusDiff = 0;
    std::int32_t currentDay = 0;
    std::int32_t amount = 0;
    std::string signUpType;
    bool activeStatus = false;
    std::string referralCode;

    /// Reads a record by member name; absent or null members keep their defaults. A text that is
    /// not a JSON object, or a member of the wrong kind or out of range, gives an error instead.
    static UserDetailReadResult FromJson(std::string_view json);

    bool operator==(const UserDetail&) const = default;
};

/// Either the record read, or why it could not be read.
struct UserDetailReadResult {
    std::optional<UserDetail> detail;
    std::string error;

    explicit operator bool() const { return detail.has_value(); }
};

} // namespace client
