#include "client/session/ConnectionFailure.h"

#include "client/services/Localization.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace client {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

} // namespace

const char* ConnectionFailure::KeyFor(const std::string& reason) {
    // Checked in order against the lower-cased reason: the realtime client's texts first, then
    // the operating system's (asio passes those on as they are).
    static constexpr std::array<std::pair<std::string_view, const char*>, 12> kKeys = {{
        {"timed out", "server_timeout"},
        {"no data from the server", "server_timeout"},
        {"cannot resolve", "server_not_found"},
        {"host not found", "server_not_found"},
        {"handshake refused", "server_incompatible"},
        {"protocol version", "server_incompatible"},
        {"too many connections", "server_busy"},
        {"send queue full", "server_busy"},
        {"certificate", "server_untrusted"},
        {"tls", "server_untrusted"},
        {"disconnected by the server", "server_dropped"},
        {"connection reset", "server_dropped"},
    }};
    const std::string lower = Lower(reason);
    for (const auto& [part, key] : kKeys)
        if (lower.find(part) != std::string::npos)
            return key;
    // Refused, no route, an unusable port, the server closing at once: nobody answers there.
    return "server_unreachable";
}

std::string ConnectionFailure::ForPlayer(const std::string& reason) {
    engine::Debug::Log("Game server connection failed: " + reason);
    return Localization::GetString(KeyFor(reason));
}

} // namespace client
