#pragma once

#include <string>

namespace server::tables {

// The time now as the tables' rows and records write it: UTC, "YYYY-MM-DD HH:MM:SS".
std::string UtcNow();

} // namespace server::tables
