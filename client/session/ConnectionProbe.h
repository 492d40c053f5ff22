#pragma once

#include <string>

namespace client {

// The web address probed for reachability (by a retry) and for the signal indicator: any
// address that answers a plain GET. The setting "probeAddress" wins; otherwise the app's
// default, which points at the game server's HTTP side. Frame loop only.
class ConnectionProbe {
public:
    static constexpr const char* kSettingKey = "probeAddress";
    static constexpr const char* kBuiltInAddress = "http://127.0.0.1:9934/probe";

    static std::string address();
    // The address used when the setting is absent (the app sets it for the embedded server).
    static void SetDefaultAddress(std::string address);
};

} // namespace client
