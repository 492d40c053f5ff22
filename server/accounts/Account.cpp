#include "server/accounts/Account.h"

#include <nlohmann/json.hpp>

namespace server {

const char* SignUpTypeName(SignUpType type) {
    return type == SignUpType::Facebook ? "facebook" : "normal";
}

std::string Account::UserDetailJson(std::int64_t bonusDiff) const {
    const nlohmann::json record = {
        {"username", username},
        {"password", ""},
        {"email", email},
        {"phoneNumber", phoneNumber},
        {"deviceType", deviceType},
        {"deviceId", deviceId},
        {"lastLoginTime", lastLoginTime},
        {"signUpDateTime", signUpDateTime},
        {"bonusCollectTime", bonusCollectTime},
        {"bonusDiff", bonusDiff},
        {"currentDay", currentDay},
        {"amount", amount},
        {"signUpType", SignUpTypeName(signUpType)},
        {"activeStatus", activeStatus},
        {"referralCode", referralCode},
    };
    return record.dump();
}

} // namespace server
