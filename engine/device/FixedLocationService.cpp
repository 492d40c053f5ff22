/*
 * Offers a configured position as if it were a location reading. Parse() turns the setting's text
 * into a position or nothing, and Start() either publishes that position with a timestamp or
 * fails; the reading does not change until the next Start().
 */
#include "engine/device/FixedLocationService.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

namespace engine {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<double> ParseNumber(std::string_view text) {
    text = Trim(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "5x" stops early and is refused. from_chars also reads
    // "inf" and "nan", hence the check for a finite value.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

FixedLocationService::FixedLocationService(std::optional<LocationInfo> configured,
                                           std::function<double()> wallClock)
    : configured_(configured), wallClock_(std::move(wallClock)) {}

std::optional<LocationInfo> FixedLocationService::Parse(std::string_view text) {
    // Splits at the first comma, so "1,2,3" fails because "2,3" is not a number, while "52.5,
    // 13.4" gives 52.5 and 13.4.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto latitude = ParseNumber(text.substr(0, comma));
    const auto longitude = ParseNumber(text.substr(comma + 1));
    // The limits themselves are allowed: 90 passes and 90.5 does not. The check uses the doubles,
    // before they are narrowed to float.
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) {
        return std::nullopt;
    }
    LocationInfo info;
    info.latitude = static_cast<float>(*latitude);
    info.longitude = static_cast<float>(*longitude);
    return info;
}

void FixedLocationService::Start() {
    if (!configured_) {
        status_ = LocationServiceStatus::Failed;
        return;
    }
    reading_ = *configured_;
    using namespace std::chrono;
    // Stamped at each start, since the configured position carries no time of its own. The status
    // goes straight to Running, without an Initializing phase.
    reading_.timestamp = wallClock_
                             ? wallClock_()
                             : duration<double>(system_clock::now().time_since_epoch()).count();
    status_ = LocationServiceStatus::Running;
}

} // namespace engine
