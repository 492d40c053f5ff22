#pragma once

#include "engine/device/WebRequest.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace client {

// Plain web requests run as timed routines on the CommonMono host: each call starts its request
// at once and the caller keeps no handle. Callbacks run on the frame loop when the answer has
// arrived; a missing callback is simply not called. Frame loop only.
class RestAPI {
public:
    using SuccessCallback = std::function<void(const std::string& text)>;
    using FailureCallback = std::function<void(const std::string& error)>;

    // Values fetched by SaveStringValue, by the caller's key. Lives for the process (a new engine
    // starts it empty).
    static std::map<std::string, std::string> savedStrings;

    static void Get(std::string url, SuccessCallback successCallback = {},
                    FailureCallback failureCallback = {});
    static void Post(std::string url, engine::WebForm form, SuccessCallback successCallback = {},
                     FailureCallback failureCallback = {});
    // The answer read as JSON into a T by member name (T needs a nlohmann from_json). An answer
    // that is not such JSON goes to the failure callback with the reason.
    template <class T>
    static void Post(std::string url, engine::WebForm form,
                     std::function<void(const T&)> successCallback,
                     FailureCallback failureCallback = {});

    // Fetches `keyInResponse` of the JSON answer into savedStrings[keyToAccess], without its
    // double quotes; at most once per key and process.
    static void SaveStringValue(std::string url, engine::WebForm form, std::string keyToAccess,
                                std::string keyInResponse);
    // The saved value, or "" when there is none yet.
    static std::string GetSavedStringValue(const std::string& keyToAccess);

private:
    static void PostRaw(std::string url, engine::WebForm form, SuccessCallback successCallback,
                        FailureCallback failureCallback);
};

template <class T>
void RestAPI::Post(std::string url, engine::WebForm form,
                   std::function<void(const T&)> successCallback, FailureCallback failureCallback) {
    PostRaw(
        std::move(url), std::move(form),
        [successCallback, failureCallback](const std::string& text) {
            T record{};
            try {
                nlohmann::json::parse(text).get_to(record);
            } catch (const nlohmann::json::exception& error) {
                if (failureCallback) {
                    failureCallback(std::string("Invalid JSON answer: ") + error.what());
                }
                return;
            }
            if (successCallback) {
                successCallback(record);
            }
        },
        failureCallback);
}

} // namespace client
