/*
 * Passes on the engine's device identifier unchanged, keeping no copy here.
 */
#include "client/signin/DeviceDetails.h"

#include "engine/device/Device.h"

namespace client {

std::string DeviceDetails::deviceUniqueIdentifier() {
    return engine::Device::identifier();
}

} // namespace client
