#pragma once

#include "engine/device/LocationService.h"

namespace engine {

// A location service a test drives: Start() moves it to `statusOnStart`, and the test moves
// it on (to Running or Failed) whenever it likes.
class TestLocationService final : public LocationService {
public:
    bool enabledByUser = true;
    LocationServiceStatus statusOnStart = LocationServiceStatus::Initializing;
    LocationServiceStatus currentStatus = LocationServiceStatus::Stopped;
    LocationInfo reading;
    int starts = 0;
    int stops = 0;

    bool isEnabledByUser() const override { return enabledByUser; }
    void Start() override {
        ++starts;
        currentStatus = statusOnStart;
    }
    void Stop() override {
        ++stops;
        currentStatus = LocationServiceStatus::Stopped;
    }
    LocationServiceStatus status() const override { return currentStatus; }
    LocationInfo lastData() const override { return reading; }
};

} // namespace engine
