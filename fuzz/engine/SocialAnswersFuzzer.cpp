// Feeds arbitrary text to the social SDK as the provider's token answer and as its account id
// answer. An accepted token is one a bearer header can carry (RFC 6750 b64token) and expires
// as the answer says, never before the answer came and within the longest lifetime the SDK
// takes; an accepted account id is the answer's own, never empty.
#include "engine/social/ProviderAnswers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// RFC 6750's b64token, written out as the grammar says.
bool IsBearerToken(const std::string& token) {
    static const std::regex b64token("[A-Za-z0-9._~+/-]+=*");
    return std::regex_match(token, b64token);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::DateTime now{2024, 6, 1, 12, 0, 0, 0};
    if (const auto token = engine::ReadTokenAnswer(text, now)) {
        const auto answer = nlohmann::json::parse(text);
        Require(IsBearerToken(token->tokenString) &&
                answer.at("access_token") == token->tokenString);
        Require(token->userId.empty() && token->permissions.empty());
        const engine::TimeSpan lifetime = token->expirationTime - now;
        Require(lifetime.milliseconds >= 0 &&
                lifetime.milliseconds <= engine::kLongestTokenLifetimeSeconds * 1000);
    }
    if (const auto id = engine::ReadAccountId(text)) {
        Require(!id->empty() && nlohmann::json::parse(text).at("id") == *id);
    }
    return 0;
}
