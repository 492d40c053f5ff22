#pragma once

namespace engine {

enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

// One reading of the location service, in the service's single precision.
struct LocationInfo {
    float latitude = 0;
    float longitude = 0;
    float altitude = 0;
    float horizontalAccuracy = 0;
    // Seconds since the Unix epoch.
    double timestamp = 0;
};

// The device's location service as the client sees it. Frame loop only.
class LocationService {
public:
    virtual ~LocationService() = default;

    // Whether the user has switched the location service on.
    virtual bool isEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual LocationServiceStatus status() const = 0;
    // The last reading; meaningful while the status is Running.
    virtual LocationInfo lastData() const = 0;
};

} // namespace engine
