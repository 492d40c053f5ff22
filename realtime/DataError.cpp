/*
 * Turns a failed lookup into an exception whose message is composed once, at construction.
 */
#include "realtime/DataError.h"

namespace realtime {
namespace {

std::string Describe(const std::string& key, DataKind expected, std::optional<DataKind> actual) {
    // Null with no actual kind is how DataObject::Get reports a missing key, so no expected kind
    // is named.
    if (expected == DataKind::Null && !actual) {
        return "key \"" + key + "\" is missing";
    }
    std::string text = "key \"" + key + "\": expected " + std::string(KindName(expected));
    if (actual) {
        text += " but the value is " + std::string(KindName(*actual));
    } else {
        text += " but the key is missing";
    }
    return text;
}

} // namespace

// The base is initialised first, so Describe reads key before it is moved into key_.
DataError::DataError(std::string key, DataKind expected, std::optional<DataKind> actual)
    : std::runtime_error(Describe(key, expected, actual)), key_(std::move(key)),
      expected_(expected), actual_(actual) {}

} // namespace realtime
