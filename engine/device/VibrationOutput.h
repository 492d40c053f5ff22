#pragma once

#include <functional>

namespace engine {

// Makes the device vibrate. Frame loop only.
class VibrationOutput {
public:
    virtual ~VibrationOutput() = default;
    virtual void Vibrate() = 0;
};

// Counts vibrations, for headless runs and tests.
class RecordingVibration final : public VibrationOutput {
public:
    int count = 0;
    void Vibrate() override { ++count; }
};

// A desktop has no motor: a vibration is reported to `notice` (the debug log in the app).
class DesktopVibration final : public VibrationOutput {
public:
    explicit DesktopVibration(std::function<void()> notice) : notice_(std::move(notice)) {}
    void Vibrate() override {
        if (notice_) {
            notice_();
        }
    }

private:
    std::function<void()> notice_;
};

} // namespace engine
