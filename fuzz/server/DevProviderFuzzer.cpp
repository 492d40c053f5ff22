// Plays arbitrary request sequences against the development provider's route handlers, one
// request a line, its first character the route:
//   A<query>   GET /oauth/authorize?<query>     T<form>   POST /oauth/token with that form
//   M<value>[\t<query>]  GET /me with "Authorization: <value>"
//   P<digits>[?<query>]  GET /<digits>/picture  C<seconds>  the provider's clock moves on
// "$CODE" and "$TOKEN" stand for the last code and token the provider gave, "$VERIFIER" and
// "$CHALLENGE" for a matching PKCE pair, so that whole logins are reachable. Each answer must
// keep the protocol: redirects only to the loopback address asked for, carrying the state as
// sent; a code gives one token, once; a withdrawn or expired token opens no profile; pages
// escape what they echo.
#include "server/social/DevProvider.h"

#include <cstdint>
#include <cstdlib>
#include <httplib.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sodium.h>
#include <string>
#include <string_view>

namespace {

using Clock = server::DevProvider::Clock;

constexpr std::size_t kMostRequests = 64;
constexpr const char* kVerifier = "fuzz-verifier-0123456789-0123456789-0123456789";

void Require(bool holds) {
    if (!holds)
        std::abort();
}

std::string Challenge(const std::string& verifier) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                       verifier.size());
    char text[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, digest, sizeof digest,
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return text;
}

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

httplib::Request MakeRequest(const char* method, std::string path, const std::string& query) {
    httplib::Request request;
    request.method = method;
    request.path = std::move(path);
    httplib::detail::parse_query_text(query, request.params);
    return request;
}

std::string Param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// A handler that sets no status answers 200.
int StatusOf(const httplib::Response& response) {
    return response.status == -1 ? 200 : response.status;
}

bool IsPng(const std::string& body) {
    return body.size() > 8 && body.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// What the provider has said so far, to hold its later answers to.
class Session {
public:
    Session()
        : provider_([this] {
              server::DevProvider::Settings settings;
              settings.clock = [this] { return now_; };
              return settings;
          }()) {}

    void Play(std::string line) {
        ReplaceAll(line, "$CODE", lastCode_);
        ReplaceAll(line, "$TOKEN", lastToken_);
        ReplaceAll(line, "$VERIFIER", kVerifier);
        ReplaceAll(line, "$CHALLENGE", challenge_);
        const char route = line[0];
        const std::string rest = line.substr(1);
        if (route == 'A')
            Authorize(rest);
        else if (route == 'T')
            Token(rest);
        else if (route == 'M')
            Me(rest);
        else if (route == 'P')
            Picture(rest);
        else if (route == 'C')
            now_ += std::chrono::seconds(std::strtoul(rest.c_str(), nullptr, 10) % 100000);
    }

private:
    void Authorize(const std::string& query) {
        const auto request = MakeRequest("GET", "/oauth/authorize", query);
        httplib::Response response;
        provider_.Authorize(request, response);
        const int status = StatusOf(response);
        if (status == 302) {
            const std::string uri = Param(request, "redirect_uri");
            const std::string location = response.get_header_value("Location");
            Require(uri.starts_with("http://127.0.0.1:") || uri.starts_with("http://[::1]:") ||
                    uri.starts_with("http://localhost:"));
            Require(location.size() > uri.size() && location.starts_with(uri));
            httplib::Params back;
            httplib::detail::parse_query_text(location.substr(uri.size() + 1), back);
            Require(back.count("state") == 1 &&
                    back.find("state")->second == Param(request, "state"));
            if (auto code = back.find("code"); code != back.end()) {
                Require(code->second.size() == 43 && !back.count("error"));
                lastCode_ = code->second;
            } else {
                Require(back.count("error") == 1);
            }
        } else if (status == 200) {
            // 7 hidden copies of the query in each of its two forms, the name, and "deny".
            Require(Count(response.body, "<input") == 16 && Count(response.body, "<form") == 2);
        } else {
            Require(status == 400);
        }
    }

    void Token(const std::string& form) {
        auto request = MakeRequest("POST", "/oauth/token", form);
        httplib::Response response;
        provider_.Token(request, response);
        const auto body = nlohmann::json::parse(response.body);
        const std::string code = Param(request, "code");
        if (response.status == 200) {
            lastToken_ = body.at("access_token").get<std::string>();
            Require(!lastToken_.empty() && body.at("token_type") == "bearer");
            Require(redeemed_.emplace(code, lastToken_).second);
            issued_[lastToken_] = now_;
            return;
        }
        Require(response.status == 400 && body.at("error").is_string());
        // A code offered again withdraws the token it gave.
        if (body.value("error_description", "") == "the code has already been used")
            withdrawn_.insert(redeemed_.at(code));
    }

    void Me(const std::string& line) {
        const auto tab = line.find('\t');
        auto request =
            MakeRequest("GET", "/me", tab == std::string::npos ? "" : line.substr(tab + 1));
        request.headers.emplace("Authorization", line.substr(0, tab));
        request.headers.emplace("Host", "127.0.0.1:8080");
        httplib::Response response;
        provider_.Me(request, response);
        const auto body = nlohmann::json::parse(response.body);
        if (StatusOf(response) != 200) {
            Require(response.status == 401 && response.has_header("WWW-Authenticate"));
            return;
        }
        // Read as the provider reads it: cpp-httplib gives header values up to a NUL.
        const std::string token = request.get_header_value("Authorization").substr(7);
        Require(!withdrawn_.contains(token));
        Require(issued_.contains(token) && now_ < issued_[token] + std::chrono::seconds(3600));
        const std::string id = body.at("id").get<std::string>();
        Require(id.size() == 15 && id.find_first_not_of("0123456789") == std::string::npos);
    }

    void Picture(const std::string& rest) {
        const auto query = rest.find('?');
        const std::string id = rest.substr(0, query);
        // The route only takes 1 to 20 digits.
        if (id.empty() || id.size() > 20 || id.find_first_not_of("0123456789") != std::string::npos)
            return;
        const auto request = MakeRequest("GET", "/" + id + "/picture",
                                         query == std::string::npos ? "" : rest.substr(query + 1));
        httplib::Response response;
        provider_.Picture(request, response);
        Require(StatusOf(response) == 200 ? IsPng(response.body) : response.status == 400);
    }

    Clock::time_point now_ = Clock::time_point(std::chrono::hours(1000));
    server::DevProvider provider_;
    std::string challenge_ = Challenge(kVerifier);
    std::string lastCode_ = "none";
    std::string lastToken_ = "none";
    std::map<std::string, std::string> redeemed_;
    std::set<std::string> withdrawn_;
    std::map<std::string, Clock::time_point> issued_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Session session;
    for (std::size_t played = 0; !input.empty() && played < kMostRequests; ++played) {
        const auto end = std::min(input.find('\n'), input.size());
        if (end > 0)
            session.Play(std::string(input.substr(0, end)));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return 0;
}
