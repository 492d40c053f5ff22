/*
 * Turns the login provider's raw answers into values or a plain refusal. The readers keep no state
 * and work on their arguments alone; JSON that is broken, lacks a required field or has one of the
 * wrong type ends as nullopt, because the library's exceptions are caught inside. A login uses
 * ReadRedirect first, then ReadTokenAnswer, then ReadAccountId.
 */
#include "engine/social/ProviderAnswers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// RFC 6750's b64token: the token goes into an "Authorization: Bearer" header as it stands.
bool IsBearerToken(std::string_view token) {
    // Padding may stand only at the end: for "ab==" end is 1 and just "ab" is checked, while "a=b"
    // fails on its inner '='. An empty token, or one of '=' alone, gives npos.
    const auto end = token.find_last_not_of('=');
    if (end == std::string_view::npos)
        return false;
    return std::all_of(
        token.begin(), token.begin() + static_cast<std::ptrdiff_t>(end) + 1, [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   std::string_view("-._~+/").find(c) != std::string_view::npos;
        });
}

} // namespace

std::optional<AccessToken> ReadTokenAnswer(std::string_view body, const DateTime& now) {
    AccessToken token;
    try {
        const auto json = nlohmann::json::parse(body);
        token.tokenString = json.at("access_token").get<std::string>();
        // Without expires_in the token expires at `now`; a negative lifetime is clamped to the
        // same.
        const double expiresIn = json.value("expires_in", 0.0);
        token.expirationTime = now.AddSeconds(
            std::clamp(expiresIn, 0.0, static_cast<double>(kLongestTokenLifetimeSeconds)));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!IsBearerToken(token.tokenString))
        return std::nullopt;
    return token;
}

std::optional<std::string> ReadAccountId(std::string_view body) {
    std::string id;
    try {
        id = nlohmann::json::parse(body).at("id").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // No account has an empty id.
    if (id.empty())
        return std::nullopt;
    return id;
}

RedirectAnswer ReadRedirect(const std::map<std::string, std::string>& parameters,
                            std::string_view state) {
    const auto get = [&](const char* name) {
        auto it = parameters.find(name);
        return it == parameters.end() ? std::string() : it->second;
    };
    // The state is compared first, so a foreign redirect's code and error are not passed on.
    if (get("state") != state)
        return {RedirectAnswer::Kind::Foreign, "", ""};
    if (!get("error").empty() || get("code").empty())
        return {RedirectAnswer::Kind::Refused, "", get("error")};
    return {RedirectAnswer::Kind::Code, get("code"), ""};
}

} // namespace engine
