/*
 * Makes one blocking GET per call on cpp-httplib, after checking the caller's path and headers
 * byte by byte. The path rule is private to these functions, while the two header rules are open
 * to other code. Once they pass, a client is built, given its certificate file and time-outs, used
 * and dropped, so calls share only the settings fixed at construction.
 */
#include "server/accounts/ProviderClient.h"

#include <algorithm>
#include <cctype>
#include <httplib.h>

namespace server {
namespace {

// Bytes from 0x80 up count as visible, so UTF-8 text passes. The parameter must stay unsigned: as
// negative signed values those bytes would fail.
bool IsVisible(unsigned char c) {
    return c > 0x20 && c != 0x7F;
}

// A path and query: visible ASCII, nothing that would end the request line.
bool IsRequestTarget(std::string_view path) {
    // A space (0x20) fails as well, so callers must percent-encode it.
    return path.starts_with('/') && std::all_of(path.begin(), path.end(), [](unsigned char c) {
               return IsVisible(c) && c < 0x80;
           });
}

} // namespace

bool IsHeaderName(std::string_view name) {
    constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [&](unsigned char c) {
        return std::isalnum(c) || kTokenMarks.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

bool IsHeaderValue(std::string_view value) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    // front() and back() need a non-empty value; an empty one is accepted.
    if (!value.empty() && (blank(value.front()) || blank(value.back()))) {
        return false;
    }
    return std::all_of(value.begin(), value.end(),
                       [&](unsigned char c) { return IsVisible(c) || blank(c); });
}

ProviderClient::ProviderClient(std::string baseUrl, std::chrono::milliseconds timeout,
                               std::filesystem::path caFile)
    : baseUrl_(std::move(baseUrl)), timeout_(timeout), caFile_(std::move(caFile)) {}

realtime::Expected<ProviderClient::Response, std::string>
ProviderClient::Get(const std::string& path, const Headers& headers) const {
    if (!IsRequestTarget(path)) {
        return realtime::MakeUnexpected(std::string("refused: the path could split the request"));
    }
    httplib::Headers sent;
    for (const auto& [name, value] : headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            // A name that fails the check is not quoted, since it may itself hold line breaks. The
            // value is never quoted.
            return realtime::MakeUnexpected("refused: the header " +
                                            (IsHeaderName(name) ? name : std::string("name")) +
                                            " could split the request");
        }
        sent.emplace(name, value);
    }
    httplib::Client client(baseUrl_);
    if (!client.is_valid()) {
        return realtime::MakeUnexpected("the address " + baseUrl_ + " is not usable");
    }
    if (!caFile_.empty()) {
        client.set_ca_cert_path(caFile_.string());
    }
    // Connecting, reading and writing each have their own limit, so a whole call can take longer
    // than timeout_.
    client.set_connection_timeout(timeout_);
    client.set_read_timeout(timeout_);
    client.set_write_timeout(timeout_);
    auto response = client.Get(path, sent);
    // Only a missing answer is an error: a 404 or 500 comes back as a Response, and the caller
    // must look at its status.
    if (!response) {
        return realtime::MakeUnexpected("no answer: " + httplib::to_string(response.error()));
    }
    return Response{response->status, response->body};
}

} // namespace server
