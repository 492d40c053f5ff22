/*
 * Caches an on/off switch in front of the settings store: the first read loads it, a write updates
 * the cache and saves at once, and a vibration request asks the cached value first.
 */
#include "client/services/Vibration.h"

#include "engine/core/ProcessState.h"
#include "engine/device/Device.h"
#include "engine/settings/PlayerPrefs.h"

namespace client {

bool Vibration::initialized = false;
bool Vibration::_enabled = true;

namespace {

const bool kRegistered = [] {
    // Clearing the loaded flag makes the next read go to the store again.
    engine::ProcessState::Register(&Vibration::initialized, [] {
        Vibration::initialized = false;
        Vibration::_enabled = true;
    });
    return true;
}();

} // namespace

bool Vibration::enabled() {
    if (!initialized) {
        initialized = true;
        _enabled = engine::PlayerPrefs::GetInt(kVibrationKey, 1) == 1;
    }
    return _enabled;
}

void Vibration::enabled(bool on) {
    // A write before the first read counts as loaded too, so a later read keeps this value.
    initialized = true;
    _enabled = on;
    engine::PlayerPrefs::SetInt(kVibrationKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void Vibration::Toggle() {
    enabled(!enabled());
}

void Vibration::Set(bool on) {
    enabled(on);
}

void Vibration::Vibrate() {
    if (enabled()) {
        engine::Device::vibration().Vibrate();
    }
}

} // namespace client
