/*
 * Defines the lobby's cached answers and registers their reset with ProcessState.
 */
#include "client/lobby/LobbyCache.h"

#include "engine/core/ProcessState.h"

namespace client {

std::vector<std::string> LobbyCache::clubTexts;
std::vector<std::string> LobbyCache::runningTableTexts;

namespace {

const bool registered = [] {
    // One registration serves both lists, since its callback clears the two together.
    engine::ProcessState::Register(&LobbyCache::clubTexts, [] {
        LobbyCache::clubTexts.clear();
        LobbyCache::runningTableTexts.clear();
    });
    return true;
}();

} // namespace

} // namespace client
