// Feeds arbitrary text to the social SDK as the query of the login redirect, read as the
// loopback listener reads it (cpp-httplib's query parser, the first value of a repeated name).
// Only the login's own state may lead to a code exchange, and only with a code; and whatever
// the provider sends back (its parameters percent-encoded) must reach the SDK unchanged.
#include "engine/social/Pkce.h"
#include "engine/social/ProviderAnswers.h"

#include <cstdint>
#include <cstdlib>
#include <httplib.h>
#include <string_view>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

constexpr const char* kState = "0123456789abcdef0123456789abcdef";

std::map<std::string, std::string> Parameters(const std::string& query) {
    httplib::Params params;
    httplib::detail::parse_query_text(query, params);
    std::map<std::string, std::string> parameters;
    for (const auto& [name, value] : params)
        parameters.emplace(name, value);
    return parameters;
}

std::string Query(const std::map<std::string, std::string>& parameters) {
    std::string query;
    for (const auto& [name, value] : parameters)
        query += (query.empty() ? "" : "&") + engine::Pkce::UrlEncode(name) + "=" +
                 engine::Pkce::UrlEncode(value);
    return query;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string query(reinterpret_cast<const char*>(data), size);
    const auto parameters = Parameters(query);
    using Kind = engine::RedirectAnswer::Kind;
    for (const std::string_view state : {std::string_view(kState), std::string_view()}) {
        const auto answer = engine::ReadRedirect(parameters, state);
        const auto it = parameters.find("state");
        const bool ours = it != parameters.end() ? it->second == state : state.empty();
        Require((answer.kind != Kind::Foreign) == ours);
        if (answer.kind == Kind::Code)
            Require(!answer.code.empty() && parameters.at("code") == answer.code &&
                    (!parameters.contains("error") || parameters.at("error").empty()));
    }
    // Names the parser splits on or drops cannot come back; the rest must.
    std::map<std::string, std::string> sent;
    for (const auto& [name, value] : parameters)
        if (!name.empty())
            sent.emplace(name, value);
    Require(Parameters(Query(sent)) == sent);
    return 0;
}
