/*
 * Counts a table's remaining seconds down step by step, reporting the whole minutes left when a
 * step changes them and the end once.
 */
#include "server/rooms/teenpatti/TableLifetime.h"

#include <cmath>

namespace server::rooms::teenpatti {

std::optional<int> TableLifetime::MinutesLeft() const {
    if (endless_ || expired_) {
        return std::nullopt;
    }
    return int(std::ceil(left_ / 60.0));
}

std::optional<int> TableLifetime::SecondsLeft() const {
    if (endless_ || expired_) {
        return std::nullopt;
    }
    return int(std::ceil(left_));
}

TableLifetime::Change TableLifetime::Advance(double seconds) {
    if (endless_ || expired_) {
        return {};
    }
    const auto before = MinutesLeft();
    left_ -= seconds;
    if (left_ <= 0) {
        expired_ = true;
        return {std::nullopt, true};
    }
    const auto now = MinutesLeft();
    // From 120 s, a step of 0.5 leaves ceil(119.5 / 60) = 2, so nothing is reported; at 60 the 1
    // is.
    return {now != before ? now : std::nullopt, false};
}

} // namespace server::rooms::teenpatti
