#pragma once

namespace server {

class HttpService;

// Serves the downloadable-languages list and the built-in packs over the server's HTTP side,
// so clients fetch language packs from the reference server with no other network.
class LocalizationRoutes {
public:
    // Registers GET LocalizationCatalog::listPath and GET LocalizationCatalog::PackPath(key).
    static void Register(HttpService& http);
};

} // namespace server
