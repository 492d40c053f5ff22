/*
 * Copies a message with its secret texts swapped for kMasked, leaving the one passed in untouched.
 * The two Masked overloads call each other: the object one judges each text by its key, the value
 * one carries the walk into nested objects and array elements. MaskSecrets walks the whole
 * message, then walks the parameters of a sign-in request again, where "p" counts as a secret too.
 */
#include "client/recording/SecretMask.h"

#include "realtime/DataArray.h"
#include "realtime/Protocol.h"

#include <array>
#include <string>

namespace client::recording {

namespace {

constexpr std::array<std::string_view, 7> kSecretKeys = {
    "pw", "tk", "accessToken", "token", "sessionToken", "sessionKey", "password"};

bool IsSecretKey(std::string_view key) {
    for (std::string_view secret : kSecretKeys)
        if (key == secret)
            return true;
    return false;
}

realtime::DataObject Masked(const realtime::DataObject& object, bool signIn);

realtime::DataValue Masked(const realtime::DataValue& value) {
    // `signIn` is off for nested objects: "p" is a password only directly among the sign-in
    // parameters.
    if (const auto* object = value.TryObject())
        return realtime::DataValue(Masked(*object, false));
    if (const auto* array = value.TryArray()) {
        realtime::DataArray masked;
        masked.Reserve(array->size());
        for (const auto& element : *array)
            masked.Add(Masked(element));
        return realtime::DataValue(std::move(masked));
    }
    return value;
}

// `signIn`: the object is the parameters of "l" or "su", whose "p" is the password.
realtime::DataObject Masked(const realtime::DataObject& object, bool signIn) {
    realtime::DataObject masked;
    masked.Reserve(object.size());
    for (const auto& [key, value] : object) {
        const auto* text = value.TryGet<std::string>();
        if (text && !text->empty() && (IsSecretKey(key) || (signIn && key == "p")))
            masked.PutUtfString(key, std::string(kMasked));
        else
            masked.Put(key, Masked(value));
    }
    return masked;
}

} // namespace

realtime::DataObject MaskSecrets(const realtime::DataObject& message) {
    realtime::DataObject masked = Masked(message, false);
    const bool request = message.GetOr(realtime::key::type, std::int32_t{0}) ==
                         static_cast<std::int32_t>(realtime::MessageType::ExtensionRequest);
    const std::string command = message.GetOr(realtime::key::command, "");
    const auto* params = message.TryGet<realtime::DataObject>(realtime::key::params);
    // The second walk starts from the unmasked parameters and judges kSecretKeys as well as "p",
    // so its result can stand in for the first walk's copy under the same key.
    if (request && params && (command == "l" || command == "su"))
        masked.PutDataObject(realtime::key::params, Masked(*params, true));
    return masked;
}

} // namespace client::recording
