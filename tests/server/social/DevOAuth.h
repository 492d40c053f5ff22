/*
 * Plays the client's side of an OAuth code flow with PKCE. AuthorizePath sends the hash of the
 * verifier, QueryValue reads the code out of the redirect, and ExchangeCode returns that code with
 * the verifier itself. The redirect address and client id appear in both requests and have to
 * agree. AccessTokenFor runs the whole chain, while tests that need a wrong step call the parts.
 */
#pragma once

// Test helpers for the development provider: an HTTP client with time-outs, PKCE values, and
// the whole code flow for a name. Every call has a time bound.

#include "server/http/HttpService.h"

#include <httplib.h>
#include <optional>
#include <sodium.h>
#include <string>

namespace testing_support {

// Nothing has to listen here, because the client does not follow redirects.
inline constexpr const char* kRedirect = "http://127.0.0.1:45678/callback";
// 43 characters: the shortest verifier allowed.
inline constexpr const char* kVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";

inline httplib::Client HttpClientOf(const server::HttpService& http) {
    httplib::Client client(http.Url(""));
    if (http.tls()) {
        // The service's own certificate serves as the authority to verify it against, so TLS
        // checking stays on in tests.
        client.set_ca_cert_path(http.tls()->certificateFile.string());
    }
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    // The code or error is in the redirect's Location header, so the 302 itself must reach the
    // caller.
    client.set_follow_location(false);
    return client;
}

// The S256 form: SHA-256, then URL-safe base64 without padding. The 32-byte digest gives 43
// characters and a terminator, which fits the 64-byte buffer.
inline std::string Challenge(const std::string& verifier) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    char text[64];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

// The extra text is appended as it stands, so the caller supplies the leading ampersand and any
// percent-encoding.
inline std::string AuthorizePath(const std::string& extra) {
    return "/oauth/authorize?response_type=code&client_id=marigolds&redirect_uri=" +
           httplib::detail::encode_query_param(kRedirect) +
           "&state=xyz&scope=public_profile,email&code_challenge=" + Challenge(kVerifier) +
           "&code_challenge_method=S256" + extra;
}

// The value of `name` in a redirect's query, or nothing.
inline std::optional<std::string> QueryValue(const std::string& location, const std::string& name) {
    const auto query = location.find('?');
    if (query == std::string::npos) {
        return std::nullopt;
    }
    httplib::Params params;
    // Parsing also undoes percent-encoding, so callers compare plain values.
    httplib::detail::parse_query_text(location.substr(query + 1), params);
    auto it = params.find(name);
    return it == params.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Passing another verifier than the default makes the exchange disagree with the challenge
// AuthorizePath sent.
inline httplib::Result ExchangeCode(httplib::Client& client, const std::string& code,
                                    const std::string& verifier = kVerifier) {
    return client.Post("/oauth/token", httplib::Params{{"grant_type", "authorization_code"},
                                                       {"code", code},
                                                       {"redirect_uri", kRedirect},
                                                       {"client_id", "marigolds"},
                                                       {"code_verifier", verifier}});
}

// The code flow for `name`; the access token, or "" when any step failed.
inline std::string AccessTokenFor(const server::HttpService& http, const std::string& name) {
    auto client = HttpClientOf(http);
    // The name goes into the query unencoded, so it must consist of characters a URL allows.
    auto authorized = client.Get(AuthorizePath("&login_hint=" + name));
    if (!authorized || authorized->status != 302) {
        return "";
    }
    auto code = QueryValue(authorized->get_header_value("Location"), "code");
    if (!code) {
        return "";
    }
    auto token = ExchangeCode(client, *code);
    if (!token || token->status != 200) {
        return "";
    }
    const auto at = token->body.find("\"access_token\":\"");
    if (at == std::string::npos) {
        return "";
    }
    // 16 is the length of the searched text, both quotes around the key, the colon and the opening
    // quote included. The search relies on JSON written without a space after the colon.
    const auto start = at + 16;
    return token->body.substr(start, token->body.find('"', start) - start);
}

} // namespace testing_support
