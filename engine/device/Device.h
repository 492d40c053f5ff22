#pragma once

#include "engine/device/AudioOutput.h"
#include "engine/device/LocationService.h"
#include "engine/device/Permissions.h"
#include "engine/device/VibrationOutput.h"
#include "engine/device/WebService.h"

#include <memory>
#include <string>

namespace engine {

// Process-wide access to the platform services. Until the app or a test sets one, each service
// is the default of the running engine: the libcurl web service (time-out from the setting
// "webRequestTimeout", seconds, default 10; measured on the engine's real-time clock), a
// recording audio output, a desktop vibration that logs (a recording one on a virtual clock),
// the location configured in the setting "location" ("LAT,LON"; a test location service on a
// virtual clock) and desktop permissions. The web service in use is polled at the start of
// every frame. Everything is reset when an engine is created or destroyed. Frame loop only.
class Device {
public:
    static constexpr const char* kWebTimeoutKey = "webRequestTimeout";
    static constexpr double kDefaultWebTimeout = 10.0;
    static constexpr const char* kLocationKey = "location";

    static WebService& web();
    // The same service, shared, for those that must outlive a frame (and notice a replacement).
    static std::shared_ptr<WebService> sharedWeb();
    static void SetWeb(std::shared_ptr<WebService> web);
    // The authority (PEM file) the default web service trusts for https, as the game
    // connection does; empty: the system's store. Set it before the first request: a web
    // service already made keeps what it had.
    static void SetWebAuthority(std::string caFile);
    static const std::string& webAuthority();

    static AudioOutput& audio();
    static void SetAudio(std::shared_ptr<AudioOutput> audio);

    static LocationService& location();
    static void SetLocation(std::shared_ptr<LocationService> location);

    static Permissions& permissions();
    static void SetPermissions(std::shared_ptr<Permissions> permissions);

    static VibrationOutput& vibration();
    static void SetVibration(std::shared_ptr<VibrationOutput> vibration);

    // This device's identifier (see DeviceIdentifier). Where the machine has no id, a random
    // one is made once and kept in the setting "deviceIdentifier".
    static const std::string& identifier();
};

} // namespace engine
