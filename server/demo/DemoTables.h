#pragma once

#include "server/core/ServerConfig.h"
#include "server/tables/RunningTable.h"

#include <vector>

namespace server::demo {

// The demo club's three tables, one of each kind a club lists (Classic, NoLimit, Variation),
// with the configured boots and three bot seats each, starting when they open.
std::vector<tables::RunningTable> DemoTables(const DemoConfig& config);

} // namespace server::demo
