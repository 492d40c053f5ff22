// Feeds the server's token verifier arbitrary provider answers: the first byte picks the HTTP
// status, the rest is the body. Only a 200 answer whose JSON names an account verifies, with
// exactly that account's id; the refusal statuses refuse; anything else is the provider being
// unusable. Every outcome but a verified one says why.
#include "server/accounts/TokenVerifier.h"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

constexpr int kStatuses[] = {200, 200, 200, 200, 201, 204, 301, 400, 401, 403, 404, 500, 503, -1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    using Status = server::TokenVerifier::Result::Status;
    const int status = kStatuses[data[0] % std::size(kStatuses)];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto result = server::TokenVerifier::ReadAnswer(status, body);
    if (result.status != Status::Verified) {
        Require(!result.reason.empty() && result.id.empty());
        const bool refusal = status == 400 || status == 401 || status == 403;
        Require((result.status == Status::Refused) == refusal);
        return 0;
    }
    Require(status == 200 && result.reason.empty() && !result.id.empty());
    const auto profile = nlohmann::json::parse(body);
    Require(profile.at("id") == result.id);
    return 0;
}
