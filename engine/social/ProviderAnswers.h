#pragma once

#include "engine/core/DateTime.h"
#include "engine/social/AccessToken.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The provider's answers the SDK reads, apart from their transport so that each can be checked
// on its own. Each gives nothing for an answer that does not say what it must.

// A token said to live longer is taken to live this long: the date must stay representable.
inline constexpr std::int64_t kLongestTokenLifetimeSeconds = 10LL * 366 * 24 * 3600;

// The token endpoint's JSON answer: the token, expiring "expires_in" seconds after `now`.
std::optional<AccessToken> ReadTokenAnswer(std::string_view body, const DateTime& now);
// The account id of the graph's "/me?fields=id" JSON answer.
std::optional<std::string> ReadAccountId(std::string_view body);

// What the login redirect's query parameters say to the login whose state is `state`.
struct RedirectAnswer {
    enum class Kind {
        // The authorization code to exchange.
        Code,
        // The player refused, or the provider sent an error (`error`, possibly empty).
        Refused,
        // The redirect carries another login's state: it is not for us.
        Foreign,
    };
    Kind kind = Kind::Foreign;
    std::string code;
    std::string error;
};
RedirectAnswer ReadRedirect(const std::map<std::string, std::string>& parameters,
                            std::string_view state);

} // namespace engine
