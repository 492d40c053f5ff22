#include "client/session/ConnectionProbe.h"

#include "engine/core/ProcessState.h"
#include "engine/settings/PlayerPrefs.h"

namespace client {

namespace {

std::string& DefaultAddress() {
    static std::string address = [] {
        engine::ProcessState::Register(&address,
                                       [] { address = ConnectionProbe::kBuiltInAddress; });
        return std::string(ConnectionProbe::kBuiltInAddress);
    }();
    return address;
}

} // namespace

std::string ConnectionProbe::address() {
    return engine::PlayerPrefs::GetString(kSettingKey, DefaultAddress());
}

void ConnectionProbe::SetDefaultAddress(std::string address) {
    DefaultAddress() = std::move(address);
}

} // namespace client
