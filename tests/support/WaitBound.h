#pragma once

#include <chrono>

namespace testing_support {

// How long any test waits in real time for something the server does.
inline constexpr std::chrono::seconds kWait{5};

} // namespace testing_support
