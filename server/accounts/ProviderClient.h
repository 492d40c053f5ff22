#pragma once

#include "realtime/Expected.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// The server's outbound HTTP requests to the social provider, on cpp-httplib. That library
// writes paths and header values as it is given them, so a CR LF in one would end the request
// and start another; this client refuses such a request before it connects. Blocking, with a
// time-out; thread-safe (a connection per request).
class ProviderClient {
public:
    struct Response {
        int status = 0;
        std::string body;
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // `baseUrl`: "http://host:port" (or https). `caFile`: the authority an https provider's
    // certificate must chain to; empty: the system's store.
    ProviderClient(std::string baseUrl, std::chrono::milliseconds timeout,
                   std::filesystem::path caFile = {});

    // The response, or why there is none (a refused request, no connection, no answer).
    realtime::Expected<Response, std::string> Get(const std::string& path,
                                                  const Headers& headers) const;

private:
    std::string baseUrl_;
    std::chrono::milliseconds timeout_;
    std::filesystem::path caFile_;
};

// RFC 9110: a header name is a token; a header value holds visible characters, spaces and tabs
// only, and neither begins nor ends with white space.
bool IsHeaderName(std::string_view name);
bool IsHeaderValue(std::string_view value);

} // namespace server
