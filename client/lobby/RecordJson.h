#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// Reading the lobby's records (JSON text keyed by member name) into their fields. Each reader
// leaves the field as it is when the member is absent or null and returns an error text when the
// member has another kind or does not fit; an empty text means it went well.
namespace record_json {

using Json = nlohmann::json;

// The text parsed as a JSON object, or why it is not one (`what` names the record).
std::optional<Json> ParseObject(std::string_view text, std::string_view what, std::string& error);

std::string Read(const Json& object, const char* member, std::string& field);
std::string Read(const Json& object, const char* member, std::int32_t& field);
std::string Read(const Json& object, const char* member, double& field);
std::string Read(const Json& object, const char* member, bool& field);
std::string Read(const Json& object, const char* member, std::vector<std::string>& field);

// The first non-empty error of a record's member reads, prefixed with the record's name.
std::string FirstError(std::string_view what, std::initializer_list<std::string> errors);

} // namespace record_json

} // namespace client
