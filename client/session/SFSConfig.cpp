/*
 * Holds the server settings and builds web URLs from them, taking port and scheme as a pair: both
 * as announced, or both from the fallback.
 */
#include "client/session/SFSConfig.h"

#include <utility>

namespace client {

SFSConfig::SFSConfig(std::string name, std::string serverAddress, std::int32_t serverPort,
                     std::string databaseAddress)
    : name(std::move(name)), serverAddress(std::move(serverAddress)), serverPort(serverPort),
      databaseAddress(std::move(databaseAddress)) {}

std::string SFSConfig::WebUrl(const std::string& path, bool gameTls) const {
    const bool known = webPort > 0;
    // A colon marks an IPv6 literal, which needs brackets to keep it apart from the port: "::1"
    // becomes "[::1]:9934".
    const bool v6 = serverAddress.find(':') != std::string::npos;
    return std::string(known ? (webHttps ? "https" : "http") : (gameTls ? "https" : "http")) +
           "://" + (v6 ? "[" + serverAddress + "]" : serverAddress) + ":" +
           std::to_string(known ? webPort : kDefaultWebPort) + path;
}

} // namespace client
