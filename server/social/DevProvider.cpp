// Sections: helpers, authorize, token, graph.
#include "server/social/DevProvider.h"

#include "server/http/HttpService.h"
#include "server/social/DevPicture.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sodium.h>

namespace server {
namespace {

// Past this many codes or tokens, expired ones are swept out.
constexpr std::size_t kSweepAbove = 1000;

// A missing parameter and an empty one look the same to callers, which therefore test only for
// empty.
std::string Param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// Makes codes and access tokens: 32 random bytes become 43 characters that need no escaping in a
// URL or header. The encoded length includes the terminator, so the buffer can be returned as a C
// string.
std::string RandomToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

// The PKCE transform of RFC 7636: the SHA-256 of the verifier in unpadded URL-safe base64, always
// 43 characters. Token compares it with the challenge that Authorize stored.
std::string S256(const std::string& verifier) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES,
                                        sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

// Both length limits are inclusive, and extra lists the characters allowed besides ASCII letters
// and digits.
bool AllOf(const std::string& text, std::size_t min, std::size_t max, const char* extra) {
    return text.size() >= min && text.size() <= max &&
           std::all_of(text.begin(), text.end(), [extra](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view(extra).find(c) != std::string_view::npos;
           });
}

// Only loopback addresses over http (RFC 8252 7.3): a native app's own listener.
bool IsLoopbackRedirect(const std::string& uri) {
    // Each prefix ends with the colon, so a port is required and a longer host name that merely
    // begins with "localhost" does not match.
    for (const std::string prefix : {"http://127.0.0.1:", "http://[::1]:", "http://localhost:"}) {
        if (!uri.starts_with(prefix)) {
            continue;
        }
        std::size_t i = prefix.size();
        std::size_t port = 0, digits = 0;
        // Reads at most six digits, which keeps the number small. 65536 then fails the range test,
        // and a seventh digit fails the test for what follows the port.
        while (i < uri.size() && uri[i] >= '0' && uri[i] <= '9' && digits < 6) {
            port = port * 10 + static_cast<std::size_t>(uri[i++] - '0');
            ++digits;
        }
        // Only a path or the end may follow the port. An '@' there would turn everything before it
        // into user info and make the real host whatever comes after.
        const bool endsWell = i == uri.size() || uri[i] == '/';
        // A fragment is refused because parameters appended by Redirect would land inside it.
        // Spaces and control characters are refused because the address goes into a header.
        return digits > 0 && port > 0 && port <= 65535 && endsWell &&
               uri.find('#') == std::string::npos && uri.size() <= 512 &&
               std::none_of(uri.begin(), uri.end(), [](unsigned char c) { return c <= 0x20; });
    }
    return false;
}

std::string Encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte such as 0xC3 must give the table indexes 12 and 3, for
    // "%C3", and a negative char would index outside the table.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Escapes both kinds of quotes as well, since the results are placed inside attribute values.
std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void Redirect(httplib::Response& response, const std::string& uri,
              const std::vector<std::pair<std::string, std::string>>& params) {
    std::string location = uri;
    // An address that already has a query is extended with '&', otherwise '?' opens one. Only the
    // values are encoded; the address and the names are used as they are.
    char separator = uri.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : params) {
        location += separator + name + "=" + Encode(value);
        separator = '&';
    }
    response.status = 302;
    response.set_header("Location", location);
    // The address may carry a fresh code, so the answer must not be kept in a cache.
    response.set_header("Cache-Control", "no-store");
}

void Json(httplib::Response& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(), "application/json");
}

void TokenError(httplib::Response& response, const char* error, const std::string& why) {
    Json(response, 400, {{"error", error}, {"error_description", why}});
}

} // namespace

DevProvider::DevProvider(Settings settings) : settings_(std::move(settings)) {
    // A negative result means libsodium cannot be used. Without client ids Authorize refuses
    // everyone, so no code is made and Token has nothing to exchange.
    if (sodium_init() < 0) {
        settings_.clientIds.clear();
    }
}

DevProvider::Clock::time_point DevProvider::Now() const {
    return settings_.clock ? settings_.clock() : Clock::now();
}

// The caller must hold mutex_. Nothing is swept at 1000 entries or fewer, so expired entries can
// remain and every lookup has to test the expiry itself.
void DevProvider::Sweep(Clock::time_point now) {
    if (codes_.size() > kSweepAbove) {
        std::erase_if(codes_, [now](const auto& entry) { return entry.second.expires <= now; });
    }
    if (tokens_.size() > kSweepAbove) {
        std::erase_if(tokens_, [now](const auto& entry) { return entry.second.expires <= now; });
    }
}

// Each handler holds a shared pointer, so the provider lives at least as long as the routes that
// call it.
void DevProvider::Register(const std::shared_ptr<DevProvider>& provider, HttpService& http) {
    http.Get("/oauth/authorize",
             [provider](const auto& rq, auto& rs) { provider->Authorize(rq, rs); });
    http.Post("/oauth/token", [provider](const auto& rq, auto& rs) { provider->Token(rq, rs); });
    http.Get("/me", [provider](const auto& rq, auto& rs) { provider->Me(rq, rs); });
    // Only digits match, and Picture relies on this form of the path to cut out the id.
    http.Get("/[0-9]{1,20}/picture",
             [provider](const auto& rq, auto& rs) { provider->Picture(rq, rs); });
}

// ---- authorize ----

void DevProvider::Authorize(const httplib::Request& request, httplib::Response& response) {
    const std::string clientId = Param(request, "client_id");
    const std::string redirectUri = Param(request, "redirect_uri");
    const std::string state = Param(request, "state");
    // Until the client and the address have both passed, errors are answered here as plain text,
    // because a redirect would send the browser to an unchecked address.
    if (!settings_.clientIds.contains(clientId)) {
        response.status = 400;
        response.set_content("unknown client_id", "text/plain");
        return;
    }
    if (!IsLoopbackRedirect(redirectUri)) {
        response.status = 400;
        response.set_content("redirect_uri must be http://127.0.0.1:PORT/..., "
                             "http://[::1]:PORT/... or http://localhost:PORT/...",
                             "text/plain");
        return;
    }
    // From here on the redirect address is trusted, and errors go back to it.
    const auto refuse = [&](const char* error, const std::string& why) {
        Redirect(response, redirectUri,
                 {{"error", error}, {"error_description", why}, {"state", state}});
    };
    if (Param(request, "response_type") != "code") {
        refuse("unsupported_response_type", "response_type must be code");
        return;
    }
    if (state.empty() || state.size() > 256) {
        refuse("invalid_request", "state must have 1 to 256 characters");
        return;
    }
    const std::string challenge = Param(request, "code_challenge");
    // A request without a challenge, or with another method, ends here, so every stored code has
    // one for Token to test the verifier against.
    if (Param(request, "code_challenge_method") != "S256" || !AllOf(challenge, 43, 128, "-_")) {
        refuse("invalid_request", "a code_challenge with code_challenge_method S256 is required");
        return;
    }
    const std::string hint = Param(request, "login_hint");
    // A hint beginning with "cancel" acts like the Cancel button, which lets a client try the
    // refusal without the page. Names such as "cancel1" therefore cannot sign in; the test is
    // case-sensitive.
    if (Param(request, "deny") == "1" || (!hint.empty() && hint.starts_with("cancel"))) {
        Redirect(response, redirectUri, {{"error", "access_denied"}, {"state", state}});
        return;
    }
    // Without a name the sign-in page is shown. Submitting a GET form replaces the query of its
    // action, so the request's parameters travel as hidden fields and pass all the checks above
    // again.
    if (hint.empty()) {
        std::string hidden;
        for (const char* name : {"response_type", "client_id", "redirect_uri", "state", "scope",
                                 "code_challenge", "code_challenge_method"}) {
            // The values come from the request and must be escaped, or a quote in one of them
            // would end the attribute.
            hidden += "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" +
                      Html(Param(request, name)) + "\">";
        }
        response.set_content(
            "<!doctype html><html><head><meta charset=\"utf-8\"><title>Marigolds sign-in "
            "(development)</title></head><body><h1>Sign in to Marigolds</h1>"
            "<p>Development provider: any name is an account.</p>"
            "<form method=\"get\" action=\"/oauth/authorize\">" +
                hidden +
                "<label>Name <input name=\"login_hint\" pattern=\"[A-Za-z0-9._-]{1,40}\" "
                "required autofocus></label> <button type=\"submit\">Continue</button></form>"
                "<form method=\"get\" action=\"/oauth/authorize\">" +
                hidden +
                "<input type=\"hidden\" name=\"deny\" value=\"1\">"
                "<button type=\"submit\">Cancel</button></form></body></html>",
            "text/html; charset=utf-8");
        return;
    }
    // The pattern in the page binds only browsers that use the form. A hint sent directly is
    // checked here, before ForName turns it into an account.
    if (!DevAccount::IsValidName(hint)) {
        refuse("invalid_request", "login_hint must have 1 to 40 of A-Z a-z 0-9 . _ -");
        return;
    }
    const std::string code = RandomToken();
    {
        // Guards the two maps against other requests; the redirect is built after the lock is
        // released.
        std::lock_guard lock(mutex_);
        const auto now = Now();
        Sweep(now);
        // The client id and address are kept so that Token can demand the same ones. The account
        // is made now, so later steps do not need the name again.
        codes_[code] = Code{clientId,
                            redirectUri,
                            challenge,
                            DevAccount::ForName(hint),
                            now + settings_.codeLifetime,
                            false,
                            ""};
    }
    Redirect(response, redirectUri, {{"code", code}, {"state", state}});
}

// ---- token ----

void DevProvider::Token(const httplib::Request& request, httplib::Response& response) {
    const std::string grantType = Param(request, "grant_type");
    const std::string code = Param(request, "code");
    const std::string redirectUri = Param(request, "redirect_uri");
    const std::string clientId = Param(request, "client_id");
    const std::string verifier = Param(request, "code_verifier");
    if (grantType != "authorization_code") {
        // A missing grant type is a malformed request, while any other value is a type this
        // provider does not support.
        TokenError(response, grantType.empty() ? "invalid_request" : "unsupported_grant_type",
                   "grant_type must be authorization_code");
        return;
    }
    if (code.empty() || redirectUri.empty() || clientId.empty() || verifier.empty()) {
        TokenError(response, "invalid_request",
                   "code, redirect_uri, client_id and code_verifier are required");
        return;
    }
    // Held from the lookup until the token is stored. Otherwise two requests with the same code
    // could both find it unused and both get a token.
    std::lock_guard lock(mutex_);
    const auto now = Now();
    auto it = codes_.find(code);
    if (it == codes_.end() || it->second.expires <= now) {
        TokenError(response, "invalid_grant", "the code is unknown or has expired");
        return;
    }
    Code& grant = it->second;
    // Spent codes stay in the map, marked as used and with their token, which is how a second use
    // is recognised. Erasing them on success would turn this case into an unknown code.
    if (grant.used) {
        // A code seen twice may have been stolen: what it gave is withdrawn.
        tokens_.erase(grant.token);
        TokenError(response, "invalid_grant", "the code has already been used");
        return;
    }
    // A mismatch here or in the verifier does not spend the code, because it is marked only after
    // all the checks; a correct request can still follow.
    if (grant.clientId != clientId || grant.redirectUri != redirectUri) {
        TokenError(response, "invalid_grant", "client_id or redirect_uri differ from the request");
        return;
    }
    if (!AllOf(verifier, 43, 128, "-._~") || S256(verifier) != grant.challenge) {
        TokenError(response, "invalid_grant", "the code_verifier does not match");
        return;
    }
    grant.used = true;
    grant.token = RandomToken();
    // Must use the same time as the expiry check above. The code is known to be unexpired at that
    // moment, so the sweep cannot erase the entry that grant refers to; a later reading of the
    // clock could.
    Sweep(now);
    tokens_[grant.token] = Grant{grant.account, now + settings_.tokenLifetime};
    Json(response, 200,
         {{"access_token", grant.token},
          {"token_type", "bearer"},
          {"expires_in", settings_.tokenLifetime.count()}});
}

// ---- graph ----

void DevProvider::Me(const httplib::Request& request, httplib::Response& response) {
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    std::optional<DevAccount> account;
    // The scheme must be written exactly "Bearer " with one space; anything else leaves the
    // account empty and ends in the 401 below.
    if (header.starts_with(prefix)) {
        std::lock_guard lock(mutex_);
        auto it = tokens_.find(header.substr(prefix.size()));
        if (it != tokens_.end() && it->second.expires > Now()) {
            // Copied out under the lock, since another request may erase the token while the reply
            // is being built.
            account = it->second.account;
        }
    }
    // Missing, unknown, expired and withdrawn tokens all get the same answer.
    if (!account) {
        response.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        Json(response, 401,
             {{"error",
               {{"message", "Invalid OAuth access token"},
                {"type", "OAuthException"},
                {"code", 190}}}});
        return;
    }
    // Without the parameter the name is returned; with an empty one the reply holds just the id.
    std::string fields = request.has_param("fields") ? Param(request, "fields") : "name";
    nlohmann::ordered_json profile = {{"id", account->id}};
    std::size_t start = 0;
    // Walks the comma-separated list. For "name,email" the field ends are 4 and 10, and start
    // becomes 5 and then 11, which is past the size of 10 and stops the loop. Unknown fields are
    // skipped without an error.
    while (start <= fields.size()) {
        const std::size_t end = std::min(fields.find(',', start), fields.size());
        const std::string field = fields.substr(start, end - start);
        if (field == "name") {
            profile["name"] = account->name;
        } else if (field == "first_name") {
            profile["first_name"] = account->firstName;
        } else if (field == "last_name") {
            // An account without an address gets no email key at all, rather than a null or empty
            // one.
            profile["last_name"] = account->lastName;
        } else if (field == "email" && account->email) {
            profile["email"] = *account->email;
        } else if (field == "picture") {
            // Built from the Host header, so the link leads back to the address by which the
            // client reached this server.
            profile["picture"] = "http://" + request.get_header_value("Host") + "/" + account->id +
                                 "/picture?type=large";
        }
        start = end + 1;
    }
    Json(response, 200, profile);
}

void DevProvider::Picture(const httplib::Request& request, httplib::Response& response) {
    const std::string type = request.has_param("type") ? Param(request, "type") : "large";
    int size = 0;
    if (type == "small" || type == "square") {
        size = 50;
    } else if (type == "normal") {
        size = 100;
    } else if (type == "large") {
        size = 200;
    } else {
        response.status = 400;
        response.set_content("type must be small, square, normal or large", "text/plain");
        return;
    }
    // For "/123/picture" the second slash is at 4, so three characters from position 1 give "123".
    const std::string id = request.path.substr(1, request.path.find('/', 1) - 1);
    // No account is looked up: any id the route lets through gets a picture.
    const auto png = DevPicture::Png(id, size);
    if (png.empty()) {
        response.status = 500;
        response.set_content("the picture could not be made", "text/plain");
        return;
    }
    // Built from the range, so the zero bytes inside a PNG do not cut it short.
    response.set_content(std::string(png.begin(), png.end()), "image/png");
}

} // namespace server
