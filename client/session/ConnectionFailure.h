#pragma once

#include <string>

namespace client {

// What the player reads when the game server cannot be reached or the connection drops: a
// sentence about the game server, in the current language, for the realtime client's own text
// (which goes to the debug log instead).
struct ConnectionFailure {
    // The language pack key for a failure text of the realtime client or the session wrapper.
    static const char* KeyFor(const std::string& reason);
    // That key's text; the reason is written to the debug log.
    static std::string ForPlayer(const std::string& reason);
};

} // namespace client
