#pragma once

#include <string>

namespace client {

// A number the way the lobby's labels show it: the shortest text that reads back as the same
// value, without an exponent for the amounts a club holds (2500, 2500.5).
std::string GeneralNumberText(double value);

} // namespace client
