/*
 * Reads a user record from JSON text into a UserDetail, giving either the record or an error text.
 * Parsing comes first, then the check that the root is an object, then one typed reader per
 * member. Absent and null members keep the defaults of UserDetail, while a single member of the
 * wrong kind rejects the whole record.
 */
#include "client/session/UserDetail.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace client {

namespace {

using Json = nlohmann::json;

// Each reader leaves `field` untouched when the member is absent or null, and returns an error
// text when it is present with the wrong kind.
std::string ReadString(const Json& object, const char* member, std::string& field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        return std::string("member \"") + member + "\" should be a string, got " + it->type_name();
    field = it->get<std::string>();
    return {};
}

template <typename Int> std::string ReadInt(const Json& object, const char* member, Int& field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null())
        return {};
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // numbers, and one above the int64 range would then change its value when read as int64. For a
    // 32-bit Int, 3000000000 exceeds 2147483647 and is reported as out of range.
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return std::string("member \"") + member + "\" is out of range";
        field = static_cast<Int>(value);
        return {};
    }
    // After parsing, this branch gets the negative numbers. A literal with a fraction or exponent,
    // even 5.0, is stored as floating point and ends in the error below.
    if (it->is_number_integer()) {
        auto value = it->get<std::int64_t>();
        if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
            return std::string("member \"") + member + "\" is out of range";
        field = static_cast<Int>(value);
        return {};
    }
    return std::string("member \"") + member + "\" should be a whole number, got " +
           it->type_name();
}

std::string ReadBool(const Json& object, const char* member, bool& field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_boolean())
        return std::string("member \"") + member + "\" should be a bool, got " + it->type_name();
    field = it->get<bool>();
    return {};
}

} // namespace

UserDetailReadResult UserDetail::FromJson(std::string_view json) {
    Json object;
    try {
        object = Json::parse(json);
    } catch (const Json::exception& e) {
        // Not only parse_error: a number beyond a double's range is out_of_range.
        return {std::nullopt, std::string("user record is not valid JSON: ") + e.what()};
    }
    // Needed because find on a non-object simply returns end(): a root such as [] would otherwise
    // pass as a record with every member absent.
    if (!object.is_object())
        return {std::nullopt,
                std::string("user record should be a JSON object, got ") + object.type_name()};

    UserDetail detail;
    // All readers run, in the listed order, while the list is built; only then does the loop look
    // for an error. With several bad members the first one listed is reported, and the partly
    // filled detail is dropped.
    for (const std::string& error : {
             ReadString(object, "username", detail.username),
             ReadString(object, "password", detail.password),
             ReadString(object, "email", detail.email),
             ReadString(object, "phoneNumber", detail.phoneNumber),
             ReadString(object, "deviceType", detail.deviceType),
             ReadString(object, "deviceId", detail.deviceId),
             ReadString(object, "lastLoginTime", detail.lastLoginTime),
             ReadString(object, "signUpDateTime", detail.signUpDateTime),
             ReadString(object, "bonusCollectTime", detail.bonusCollectTime),
             ReadInt(object, "bonusDiff", detail.bonusDiff),
             ReadInt(object, "currentDay", detail.currentDay),
             ReadInt(object, "amount", detail.amount),
             ReadString(object, "signUpType", detail.signUpType),
             ReadBool(object, "activeStatus", detail.activeStatus),
             ReadString(object, "referralCode", detail.referralCode),
         }) {
        if (!error.empty())
            return {std::nullopt, "user record: " + error};
    }
    return {detail, {}};
}

} // namespace client
