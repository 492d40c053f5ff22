#pragma once

#include "engine/device/WebRequest.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The answer to an HttpClient request. `error` is empty for a 2xx answer.
struct HttpAnswer {
    long statusCode = 0;
    std::string body;
    std::string error;
};

// A small libcurl multi client for the social provider, which needs request headers
// (Authorization: Bearer) that the device web service does not send. Transfers move forward
// in Poll() on the frame loop, so callbacks run there. Frame loop only.
class HttpClient {
public:
    using Callback = std::function<void(const HttpAnswer& answer)>;

    explicit HttpClient(double timeoutSeconds = 15.0);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Only http and https addresses; a form makes it a url-encoded POST.
    void Send(WebMethod method, const std::string& url, std::vector<std::string> headers,
              const WebForm& form, Callback done);
    void Poll();
    std::size_t pendingCount() const { return transfers_.size(); }

private:
    struct Transfer;
    double timeoutSeconds_;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};

} // namespace engine
