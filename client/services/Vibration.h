#pragma once

namespace client {

// The vibration switch ("Vibrr" in the settings store: 1 on, 0 off; absent counts as on) and
// one vibration on request. Frame loop only.
class Vibration {
public:
    static constexpr const char* kVibrationKey = "Vibrr";

    static bool initialized;
    static bool _enabled;

    // Read from the settings store on the first read, kept afterwards.
    static bool enabled();
    // Keeps the value and writes it to the settings store.
    static void enabled(bool on);
    static void Toggle();
    static void Set(bool on);
    // Vibrates the device once when enabled.
    static void Vibrate();
};

} // namespace client
