#pragma once

#include <string>

namespace client::calendar_days {

// Today's date text on the engine's clock (the virtual clock in tests). Apart from the calendar
// arithmetic so that decoders using that arithmetic need no engine.
std::string TodayText();

} // namespace client::calendar_days
