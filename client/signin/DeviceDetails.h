#pragma once

#include <string>

namespace client {

// What the sign-in requests say about the device.
class DeviceDetails {
public:
    // The "dt" value of the login request and of the registration path that fixes it; the
    // server keys its device rules on it, whatever the client runs on.
    static constexpr const char* DeviceType = "Android";
    // The platform's own device category, for the registration paths that send it.
    static constexpr const char* deviceCategory = "Desktop";

    // The "di" value: the platform's identifier of this device, derived (see
    // engine::DeviceIdentifier), never the raw machine id.
    static std::string deviceUniqueIdentifier();
};

} // namespace client
