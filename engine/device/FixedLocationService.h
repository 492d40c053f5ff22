#pragma once

#include "engine/device/LocationService.h"

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// The desktop's location service: a position the user configured (a setting or the command
// line), since a desktop has no positioning hardware. Without one, the service counts as
// switched off, which tells the player to configure it.
class FixedLocationService final : public LocationService {
public:
    // `wallClock` gives the reading's timestamp (seconds since the Unix epoch); empty: the
    // system clock.
    explicit FixedLocationService(std::optional<LocationInfo> configured,
                                  std::function<double()> wallClock = {});

    // Reads "LAT,LON" (decimal degrees, optional blanks). Empty for anything else, including
    // numbers out of range.
    static std::optional<LocationInfo> Parse(std::string_view text);

    bool isEnabledByUser() const override { return configured_.has_value(); }
    void Start() override;
    void Stop() override { status_ = LocationServiceStatus::Stopped; }
    LocationServiceStatus status() const override { return status_; }
    LocationInfo lastData() const override { return reading_; }

private:
    std::optional<LocationInfo> configured_;
    std::function<double()> wallClock_;
    LocationServiceStatus status_ = LocationServiceStatus::Stopped;
    LocationInfo reading_;
};

} // namespace engine
