#include "server/demo/DemoTables.h"

#include <string>

namespace server::demo {
namespace {

// Seats, the fewest players to deal, and the smallest buy-in in boots: a table a newcomer with
// his starting chips can sit at several times.
constexpr int kSeats = 5;
constexpr int kMinPlayers = 2;
constexpr Chips kBuyInBoots = 10;
// Bots fill three seats as soon as a player sits, so a newcomer plays at once and two more
// people still find seats; a bot gives its seat up to a third.
constexpr int kBotSeats = 3;

tables::RunningTable Table(const char* type, std::int64_t boot) {
    tables::RunningTable table;
    table.name = std::string("Demo ") + type;
    table.type = type;
    table.seats = kSeats;
    table.minPlayers = kMinPlayers;
    table.boot = boot * kHundredthsPerChip;
    table.minBuyIn = kBuyInBoots * table.boot;
    table.botSeats = kBotSeats;
    return table;
}

} // namespace

std::vector<tables::RunningTable> DemoTables(const DemoConfig& config) {
    return {Table("Classic", config.classicBoot), Table("NoLimit", config.noLimitBoot),
            Table("Variation", config.variationBoot)};
}

} // namespace server::demo
