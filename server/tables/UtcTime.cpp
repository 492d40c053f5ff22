/*
 * Formats the system's wall clock, so a clock set back gives earlier times.
 */
#include "server/tables/UtcTime.h"

#include "server/storage/StoredTime.h"

#include <chrono>

namespace server::tables {

std::string UtcNow() {
    return FormatStoredTime(std::chrono::system_clock::now());
}

} // namespace server::tables
