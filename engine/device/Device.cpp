/*
 * Holds the process's platform services in one shared State and creates a default for each on
 * first use. Every getter returns what is stored, whether it came from a setter or was made
 * earlier, so settings and the kind of clock count only at the moment a default is made. Storing
 * an empty pointer makes the next getter call build the default again. The web service is also
 * tied to the engine's early update, which polls it each frame.
 */
#include "engine/device/Device.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/device/CurlWebService.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/device/FixedLocationService.h"
#include "engine/device/RecordingAudioOutput.h"
#include "engine/device/TestLocationService.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"

#include <array>
#include <sodium.h>

namespace engine {

namespace {

struct State {
    std::shared_ptr<WebService> web;
    Subscription webPoll;
    std::string webAuthority;
    std::shared_ptr<AudioOutput> audio;
    std::shared_ptr<LocationService> location;
    std::shared_ptr<Permissions> permissions;
    std::shared_ptr<VibrationOutput> vibration;
    std::string identifier;
};

State& state() {
    static State* s = [] {
        static State instance;
        // Registered once, along with the first access, so that State can be put back to its
        // defaults. The poll subscription is dropped before the rest, ahead of the service it
        // polls.
        ProcessState::Register(&instance, [] {
            instance.webPoll = {};
            instance = State{};
        });
        return &instance;
    }();
    return *s;
}

bool OnVirtualClock() {
    // False without an engine, so defaults made before one exists are the desktop ones.
    return Engine::exists() && dynamic_cast<VirtualClock*>(&Engine::current().clock()) != nullptr;
}

double RealTime() {
    // The web service and the audio output keep this function as their clock, so it has to give an
    // answer without an engine too.
    return Engine::exists() ? Time::realtimeSinceStartup() : 0.0;
}

std::string RandomIdentifier() {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        return {};
    }
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // 32 random bytes make 64 hex digits, plus one place for the terminating zero.
    std::array<char, 65> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return hex.data();
}

} // namespace

WebService& Device::web() {
    return *sharedWeb();
}

std::shared_ptr<WebService> Device::sharedWeb() {
    State& s = state();
    if (!s.web) {
        CurlWebService::Options options;
        options.timeoutSeconds = PlayerPrefs::GetFloat(kWebTimeoutKey, kDefaultWebTimeout);
        options.clock = &RealTime;
        options.caFile = s.webAuthority;
        // Goes through SetWeb so that the default service gets its per-frame poll as well.
        SetWeb(std::make_shared<CurlWebService>(std::move(options)));
    }
    return s.web;
}

void Device::SetWeb(std::shared_ptr<WebService> web) {
    State& s = state();
    s.web = std::move(web);
    // Ends the polling set up for the previous service; without this step an empty `web` would
    // leave it subscribed.
    s.webPoll = {};
    if (s.web && Engine::exists()) {
        s.webPoll = Engine::current().earlyUpdate().Subscribe([] {
            // Looks the service up each frame instead of capturing it, so the subscription does
            // not keep a replaced service alive.
            if (state().web) {
                state().web->Poll();
            }
        });
    }
}

void Device::SetWebAuthority(std::string caFile) {
    state().webAuthority = std::move(caFile);
}

const std::string& Device::webAuthority() {
    return state().webAuthority;
}

AudioOutput& Device::audio() {
    State& s = state();
    if (!s.audio) {
        s.audio = std::make_shared<RecordingAudioOutput>(&RealTime);
    }
    return *s.audio;
}

void Device::SetAudio(std::shared_ptr<AudioOutput> audio) {
    state().audio = std::move(audio);
}

LocationService& Device::location() {
    State& s = state();
    if (!s.location) {
        // Decided once: the service made here stays in use until it is replaced or the state is
        // reset, even if the setting changes.
        if (OnVirtualClock()) {
            s.location = std::make_shared<TestLocationService>();
        } else {
            s.location = std::make_shared<FixedLocationService>(
                FixedLocationService::Parse(PlayerPrefs::GetString(kLocationKey)));
        }
    }
    return *s.location;
}

void Device::SetLocation(std::shared_ptr<LocationService> location) {
    state().location = std::move(location);
}

Permissions& Device::permissions() {
    State& s = state();
    if (!s.permissions) {
        s.permissions = std::make_shared<DesktopPermissions>();
    }
    return *s.permissions;
}

void Device::SetPermissions(std::shared_ptr<Permissions> permissions) {
    state().permissions = std::move(permissions);
}

VibrationOutput& Device::vibration() {
    State& s = state();
    if (!s.vibration) {
        if (OnVirtualClock()) {
            s.vibration = std::make_shared<RecordingVibration>();
        } else {
            s.vibration = std::make_shared<DesktopVibration>([] { Debug::Log("Vibrate"); });
        }
    }
    return *s.vibration;
}

void Device::SetVibration(std::shared_ptr<VibrationOutput> vibration) {
    state().vibration = std::move(vibration);
}

// Tries the value already held, then one derived from the machine id, then the stored setting, and
// only then makes a random one.
const std::string& Device::identifier() {
    State& s = state();
    if (s.identifier.empty()) {
        if (auto derived = DeviceIdentifier::OfThisMachine()) {
            s.identifier = *derived;
        } else {
            constexpr const char* key = "deviceIdentifier";
            s.identifier = PlayerPrefs::GetString(key);
            if (s.identifier.empty()) {
                s.identifier = RandomIdentifier();
                PlayerPrefs::SetString(key, s.identifier);
                // Saved at once so that the next run finds the same identifier instead of making
                // another.
                PlayerPrefs::Save();
            }
        }
    }
    return s.identifier;
}

} // namespace engine
