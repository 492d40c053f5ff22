/*
 * Builds the JSON text of an account for the client, turning the balance into whole chips and the
 * sign-up type into its text on the way.
 */
#include "server/accounts/Account.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace server {
namespace {

// Whole chips: the hundredths are dropped, toward zero.
std::int32_t WireAmount(Chips amount) {
    using Wire = std::numeric_limits<std::int32_t>;
    // Clamped while still in Chips, so the cast cannot wrap. With 100 hundredths to a chip, 1299
    // gives 12 and -1299 gives -12.
    return static_cast<std::int32_t>(
        std::clamp<Chips>(amount / kHundredthsPerChip, Wire::min(), Wire::max()));
}

} // namespace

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
        {"amount", WireAmount(amount)},
        {"signUpType", SignUpTypeName(signUpType)},
        {"activeStatus", activeStatus},
        {"referralCode", referralCode},
    };
    // dump() throws on invalid UTF-8, so the account's texts must be valid.
    return record.dump();
}

} // namespace server
