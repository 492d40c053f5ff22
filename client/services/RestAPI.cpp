/*
 * Sends GET and form POST requests as coroutines on the CommonMono host and reports each answer to
 * one of two callbacks. Every request goes through Start, whose lambda picks the callback by
 * response.ok() once Send has waited for the response. SaveStringValue builds on PostRaw and keeps
 * one member of a JSON answer in savedStrings, the state shared by the whole process that
 * GetSavedStringValue reads.
 */
#include "client/services/RestAPI.h"

#include "client/ui/CommonMono.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/device/WebRequestOperation.h"
#include "engine/log/Debug.h"

#include <algorithm>

namespace client {

std::map<std::string, std::string> RestAPI::savedStrings;

namespace {

// Initialized for its side effect, which is to register the reset of savedStrings. The map is
// defined above it and so is constructed first.
const bool kRegistered = [] {
    engine::ProcessState::Register(&RestAPI::savedStrings, [] { RestAPI::savedStrings.clear(); });
    return true;
}();

using Answer = std::function<void(const engine::WebResponse&)>;

// Both parameters are taken by value so that the coroutine owns them: Start returns while the
// request is still under way, and references to its locals would dangle.
engine::Routine Send(engine::WebRequest request, Answer answer) {
    const engine::WebResponse response = co_await engine::WebRequestOperation(std::move(request));
    answer(response);
}

void Start(engine::WebRequest request, RestAPI::SuccessCallback success,
           RestAPI::FailureCallback failure) {
    CommonMono::instance()->StartCoroutine(
        Send(std::move(request), [success = std::move(success), failure = std::move(failure)](
                                     const engine::WebResponse& response) {
            if (response.ok()) {
                if (success) {
                    success(response.text);
                }
            } else if (failure) {
                failure(response.error);
            }
        }));
}

// The member as text: a string as it stands, anything else as JSON.
std::string MemberText(const std::string& answer, const std::string& member) {
    // parse throws on invalid JSON and at() on a missing member or an answer that is no object;
    // SaveStringValue catches both. For {"n": 5} the member "n" gives the text 5.
    const nlohmann::json json = nlohmann::json::parse(answer);
    const nlohmann::json& value = json.at(member);
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

void RestAPI::Get(std::string url, SuccessCallback successCallback,
                  FailureCallback failureCallback) {
    Start(engine::WebRequest::Get(std::move(url)), std::move(successCallback),
          std::move(failureCallback));
}

void RestAPI::Post(std::string url, engine::WebForm form, SuccessCallback successCallback,
                   FailureCallback failureCallback) {
    PostRaw(std::move(url), std::move(form), std::move(successCallback),
            std::move(failureCallback));
}

void RestAPI::PostRaw(std::string url, engine::WebForm form, SuccessCallback successCallback,
                      FailureCallback failureCallback) {
    Start(engine::WebRequest::Post(std::move(url), std::move(form)), std::move(successCallback),
          std::move(failureCallback));
}

void RestAPI::SaveStringValue(std::string url, engine::WebForm form, std::string keyToAccess,
                              std::string keyInResponse) {
    if (savedStrings.contains(keyToAccess)) {
        return;
    }
    // The empty entry reserves the key before the answer is there, so a second call in the
    // meantime sends nothing. It also stays after a failure: the key is not requested again until
    // the map is cleared.
    savedStrings[keyToAccess] = "";
    const auto failed = [keyToAccess](const std::string& why) {
        engine::Debug::LogError("SaveStringValue " + keyToAccess + ": " + why);
    };
    PostRaw(
        std::move(url), std::move(form),
        [keyToAccess, keyInResponse, failed](const std::string& text) {
            std::string value;
            try {
                value = MemberText(text, keyInResponse);
            } catch (const nlohmann::json::exception& error) {
                failed(error.what());
                return;
            }
            // Quotes inside the value go too, so a member dumped as {"a":1} is saved as {a:1}.
            std::erase(value, '"');
            savedStrings[keyToAccess] = value;
        },
        failed);
}

std::string RestAPI::GetSavedStringValue(const std::string& keyToAccess) {
    const auto it = savedStrings.find(keyToAccess);
    // A fetch that is still running or has failed reads as "" as well, just like a key nobody
    // asked for.
    return it == savedStrings.end() ? std::string() : it->second;
}

} // namespace client
