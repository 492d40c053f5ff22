#pragma once

#include "server/social/DevAccount.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace server {

class HttpService;

// The development OAuth 2.0 provider (authorization code with PKCE S256, loopback redirects)
// and its graph: /oauth/authorize, /oauth/token, /me, /{id}/picture. Any name is an account;
// see docs/social-login.md. Handlers run on the HTTP service's threads; state is guarded.
class DevProvider {
public:
    using Clock = std::chrono::steady_clock;
    struct Settings {
        std::set<std::string> clientIds = {"marigolds"};
        std::chrono::seconds codeLifetime{60};
        std::chrono::seconds tokenLifetime{3600};
        // Null: the steady clock. Tests drive expiry with their own.
        std::function<Clock::time_point()> clock;
    };

    explicit DevProvider(Settings settings);
    DevProvider() : DevProvider(Settings{}) {}

    // Adds the provider's routes; they keep the provider alive as long as the service has them.
    static void Register(const std::shared_ptr<DevProvider>& provider, HttpService& http);

    void Authorize(const httplib::Request& request, httplib::Response& response);
    void Token(const httplib::Request& request, httplib::Response& response);
    void Me(const httplib::Request& request, httplib::Response& response);
    void Picture(const httplib::Request& request, httplib::Response& response);

private:
    struct Code {
        std::string clientId;
        std::string redirectUri;
        std::string challenge;
        DevAccount account;
        Clock::time_point expires;
        bool used = false;
        std::string token;
    };
    struct Grant {
        DevAccount account;
        Clock::time_point expires;
    };

    Clock::time_point Now() const;
    void Sweep(Clock::time_point now);

    Settings settings_;
    std::mutex mutex_;
    std::map<std::string, Code> codes_;
    std::map<std::string, Grant> tokens_;
};

} // namespace server
