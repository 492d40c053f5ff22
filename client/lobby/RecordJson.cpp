/*
 * Turns JSON text into typed fields and reports bad input as text instead of an exception.
 * ParseObject comes first and yields the object that the Read overloads look members up in. Each
 * overload checks the member's kind before converting it, so a failed check leaves the field
 * untouched. FirstError then reduces the results of a whole record to one message.
 */
#include "client/lobby/RecordJson.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace client::record_json {

namespace {

// Treats an absent member and a null one alike, as nullptr. The pointer refers into `object`, so
// it is valid only while that object lives unchanged.
const Json* Member(const Json& object, const char* member) {
    auto it = object.find(member);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string WrongKind(const char* member, const char* wanted, const Json& value) {
    return std::string("member \"") + member + "\" should be " + wanted + ", got " +
           value.type_name();
}

} // namespace

std::optional<Json> ParseObject(std::string_view text, std::string_view what, std::string& error) {
    Json object;
    try {
        object = Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string(what) + " is not valid JSON: " + e.what();
        return std::nullopt;
    }
    if (!object.is_object()) {
        error = std::string(what) + " should be a JSON object, got " + object.type_name();
        return std::nullopt;
    }
    return object;
}

std::string Read(const Json& object, const char* member, std::string& field) {
    const Json* value = Member(object, member);
    if (value == nullptr)
        return {};
    if (!value->is_string())
        return WrongKind(member, "a string", *value);
    field = value->get<std::string>();
    return {};
}

std::string Read(const Json& object, const char* member, std::int32_t& field) {
    const Json* value = Member(object, member);
    if (value == nullptr)
        return {};
    if (!value->is_number_integer())
        return WrongKind(member, "a whole number", *value);
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned, so those are compared as unsigned:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the check. 3000000000 is
    // refused here, and so is -3000000000 by the signed branch.
    if (value->is_number_unsigned()
            ? value->get<std::uint64_t>() > std::uint64_t{kMax}
            : value->get<std::int64_t>() < kMin || value->get<std::int64_t>() > kMax)
        return std::string("member \"") + member + "\" is out of range";
    field = static_cast<std::int32_t>(value->get<std::int64_t>());
    return {};
}

std::string Read(const Json& object, const char* member, double& field) {
    const Json* value = Member(object, member);
    if (value == nullptr)
        return {};
    if (!value->is_number())
        return WrongKind(member, "a number", *value);
    field = value->get<double>();
    return {};
}

std::string Read(const Json& object, const char* member, bool& field) {
    const Json* value = Member(object, member);
    if (value == nullptr)
        return {};
    if (!value->is_boolean())
        return WrongKind(member, "a bool", *value);
    field = value->get<bool>();
    return {};
}

std::string Read(const Json& object, const char* member, std::vector<std::string>& field) {
    const Json* value = Member(object, member);
    if (value == nullptr)
        return {};
    if (!value->is_array())
        return WrongKind(member, "an array", *value);
    // Collected aside, so that a wrong element halfway through leaves `field` as it was.
    std::vector<std::string> texts;
    for (const Json& element : *value) {
        if (!element.is_string())
            return WrongKind(member, "an array of strings", element);
        texts.push_back(element.get<std::string>());
    }
    field = std::move(texts);
    return {};
}

// The caller's reads have all run by the time this is called; the order of the list only decides
// which error is reported.
std::string FirstError(std::string_view what, std::initializer_list<std::string> errors) {
    for (const std::string& error : errors)
        if (!error.empty())
            return std::string(what) + ": " + error;
    return {};
}

} // namespace client::record_json
