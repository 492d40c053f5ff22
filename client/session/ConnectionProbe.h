#pragma once

#include <string>

namespace client {

// The web addresses the client derives from the game server it plays on (SFS::configuration
// and its announced web side): the one probed for reachability (by a retry) and for the signal
// indicator, and the language list. Frame loop only.
class ConnectionProbe {
public:
    // Any address that answers a plain GET; set, it wins over the derived one.
    static constexpr const char* kSettingKey = "probeAddress";
    static constexpr const char* kProbePath = "/probe";
    static constexpr const char* kLanguagesPath = "/localization/languages";

    static std::string address();
    static std::string languagesAddress();
};

} // namespace client
