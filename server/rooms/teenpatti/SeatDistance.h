#pragma once

namespace server::rooms::teenpatti {

// A place on the earth as the device reports it, in degrees.
struct Location {
    double latitude = 0;
    double longitude = 0;
};

// The great-circle distance between two places in metres (haversine, on the earth's mean
// radius): what a "gps" table keeps between its players.
double MetresBetween(const Location& a, const Location& b);

} // namespace server::rooms::teenpatti
