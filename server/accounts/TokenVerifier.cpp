/*
 * Turns an access token into the provider's account id with one HTTP request. Verify makes the
 * checks that need no network, sends the request and hands the reply to ReadAnswer, which judges
 * status and body alone. Refused speaks about the token, while Unreachable means that no usable
 * verdict was had.
 */
#include "server/accounts/TokenVerifier.h"

#include "server/accounts/FieldRules.h"
#include "server/accounts/ProviderClient.h"

#include <nlohmann/json.hpp>

namespace server {

TokenVerifier::TokenVerifier(std::string baseUrl, std::chrono::milliseconds timeout,
                             std::filesystem::path caFile)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout), caFile_(std::move(caFile)) {}

TokenVerifier::Result TokenVerifier::Verify(const std::string& accessToken) const {
    using Status = Result::Status;
    if (baseUrl_.empty()) {
        return {Status::Unreachable, "", "no social provider is configured"};
    }
    // Checked before the token is joined into a header, so other characters never reach the
    // request.
    if (!IsBearerToken(accessToken)) {
        return {Status::Refused, "", "the token is not a bearer token"};
    }
    const ProviderClient client(baseUrl_, timeout_, caFile_);
    auto response = client.Get("/me?fields=id", {{"Authorization", "Bearer " + accessToken}});
    if (!response) {
        return {Status::Unreachable, "", "the provider at " + baseUrl_ + ": " + response.error()};
    }
    return ReadAnswer(response->status, response->body);
}

TokenVerifier::Result TokenVerifier::ReadAnswer(int status, std::string_view body) {
    using Status = Result::Status;
    // Only these statuses count against the token; a 500, for one, falls through to Unreachable.
    if (status == 400 || status == 401 || status == 403) {
        return {Status::Refused, "",
                "the provider refused the token (HTTP " + std::to_string(status) + ")"};
    }
    if (status != 200) {
        return {Status::Unreachable, "", "the provider answered HTTP " + std::to_string(status)};
    }
    // With exceptions off, malformed JSON becomes a discarded value, which fails is_object. The
    // tests run in this order because reading a missing key of a const object is undefined. A
    // numeric id, as in {"id": 7}, is turned down too.
    const auto profile = nlohmann::json::parse(body, nullptr, false);
    if (!profile.is_object() || !profile.contains("id") || !profile["id"].is_string() ||
        profile["id"].get_ref<const std::string&>().empty()) {
        return {Status::Unreachable, "", "the provider's profile has no \"id\" text"};
    }
    return {Status::Verified, profile["id"].get<std::string>(), ""};
}

} // namespace server
