#include "server/rooms/teenpatti/SeatDistance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace server::rooms::teenpatti {

namespace {

constexpr double kEarthMetres = 6371008.8;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double MetresBetween(const Location& a, const Location& b) {
    const double dLatitude = Radians(b.latitude - a.latitude);
    const double dLongitude = Radians(b.longitude - a.longitude);
    const double h = std::pow(std::sin(dLatitude / 2), 2) +
                     std::cos(Radians(a.latitude)) * std::cos(Radians(b.latitude)) *
                         std::pow(std::sin(dLongitude / 2), 2);
    // Rounding may take h a hair past 1 for places at opposite ends of the earth.
    return 2 * kEarthMetres * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

} // namespace server::rooms::teenpatti
