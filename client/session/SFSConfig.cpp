#include "client/session/SFSConfig.h"

#include <utility>

namespace client {

SFSConfig::SFSConfig(std::string name, std::string serverAddress, std::int32_t serverPort,
                     std::string databaseAddress)
    : name(std::move(name)), serverAddress(std::move(serverAddress)), serverPort(serverPort),
      databaseAddress(std::move(databaseAddress)) {}

} // namespace client
