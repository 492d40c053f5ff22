// Feeds arbitrary text to the reader of the user record the server sends at sign-in. A refused
// text says why. An accepted record holds exactly what its members say (no number cut down to
// fit), and written out again it reads back the same.
#include "client/session/UserDetail.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

nlohmann::json Written(const client::UserDetail& detail) {
    return {{"username", detail.username},
            {"password", detail.password},
            {"email", detail.email},
            {"phoneNumber", detail.phoneNumber},
            {"deviceType", detail.deviceType},
            {"deviceId", detail.deviceId},
            {"lastLoginTime", detail.lastLoginTime},
            {"signUpDateTime", detail.signUpDateTime},
            {"bonusCollectTime", detail.bonusCollectTime},
            {"bonusDiff", detail.bonusDiff},
            {"currentDay", detail.currentDay},
            {"amount", detail.amount},
            {"signUpType", detail.signUpType},
            {"activeStatus", detail.activeStatus},
            {"referralCode", detail.referralCode}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = client::UserDetail::FromJson(text);
    if (!read) {
        Require(!read.error.empty());
        return 0;
    }
    const nlohmann::json written = Written(*read.detail);
    const nlohmann::json source = nlohmann::json::parse(text);
    for (const auto& [member, value] : written.items()) {
        const auto it = source.find(member);
        if (it != source.end() && !it->is_null())
            Require(*it == value && it->type() != nlohmann::json::value_t::number_float);
    }
    const auto again = client::UserDetail::FromJson(written.dump());
    Require(again && *again.detail == *read.detail);
    return 0;
}
