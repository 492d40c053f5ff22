#include "server/accounts/TokenVerifier.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace server {

TokenVerifier::TokenVerifier(std::string baseUrl, std::chrono::milliseconds timeout)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout) {}

TokenVerifier::Result TokenVerifier::Verify(const std::string& accessToken) const {
    using Status = Result::Status;
    if (baseUrl_.empty()) {
        return {Status::Unreachable, "", "no social provider is configured"};
    }
    httplib::Client client(baseUrl_);
    if (!client.is_valid()) {
        return {Status::Unreachable, "", "the provider address " + baseUrl_ + " is not usable"};
    }
    client.set_connection_timeout(timeout_);
    client.set_read_timeout(timeout_);
    client.set_write_timeout(timeout_);
    const httplib::Headers headers = {{"Authorization", "Bearer " + accessToken}};
    auto response = client.Get("/me?fields=id", headers);
    if (!response) {
        return {Status::Unreachable, "",
                "the provider did not answer: " + httplib::to_string(response.error())};
    }
    if (response->status == 400 || response->status == 401 || response->status == 403) {
        return {Status::Refused, "",
                "the provider refused the token (HTTP " + std::to_string(response->status) + ")"};
    }
    if (response->status != 200) {
        return {Status::Unreachable, "",
                "the provider answered HTTP " + std::to_string(response->status)};
    }
    const auto profile = nlohmann::json::parse(response->body, nullptr, false);
    if (!profile.is_object() || !profile.contains("id") || !profile["id"].is_string()) {
        return {Status::Unreachable, "", "the provider's profile has no \"id\" text"};
    }
    return {Status::Verified, profile["id"].get<std::string>(), ""};
}

} // namespace server
