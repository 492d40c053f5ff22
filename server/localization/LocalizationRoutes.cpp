#include "LocalizationRoutes.h"

#include "LocalizationCatalog.h"
#include "server/http/HttpService.h"

#include <algorithm>
#include <cctype>

namespace server {

namespace {

constexpr std::string_view kPackPrefix = "/localization/packs/";
constexpr std::string_view kPackSuffix = ".lang";

// The list's addresses name the host the client reached, so a client behind another name or
// address than the one listened on can still fetch the packs, in the scheme the service speaks.
// A Host header with anything but host-name and port characters is not echoed back.
std::string BaseUrl(const HttpService& http, const httplib::Request& request) {
    const std::string own = http.Url("");
    std::string host = request.get_header_value("Host");
    bool plain = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    });
    return plain ? own.substr(0, own.find("://") + 3) + host : own;
}

} // namespace

void LocalizationRoutes::Register(HttpService& http) {
    // The service owns these handlers, so the reference they hold lives as long as they do.
    http.Get(std::string(LocalizationCatalog::listPath),
             [&http](const httplib::Request& request, httplib::Response& response) {
                 response.set_content(LocalizationCatalog::ListText(BaseUrl(http, request)),
                                      "application/json");
             });
    http.Get(std::string(kPackPrefix) + "[A-Za-z0-9_-]+\\.lang", [](const httplib::Request& request,
                                                                    httplib::Response& response) {
        std::string_view path = request.path;
        std::string_view key =
            path.substr(kPackPrefix.size(), path.size() - kPackPrefix.size() - kPackSuffix.size());
        std::optional<std::string_view> pack = LocalizationCatalog::PackText(key);
        if (!pack) {
            response.status = 404;
            response.set_content("no language pack " + std::string(key), "text/plain");
            return;
        }
        response.set_content(std::string(*pack), "application/json");
    });
}

} // namespace server
