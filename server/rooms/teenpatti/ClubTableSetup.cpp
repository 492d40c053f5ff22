/*
 * Turns a club table's stored settings into the setup its room plays, clamping values so that the
 * rules fit each other. The boot is worked out first, since the least buy-in and both limits build
 * on it.
 */
#include "server/rooms/teenpatti/ClubTableSetup.h"

#include <algorithm>

namespace server::rooms::teenpatti {

TableSetup ClubTableSetup(const tables::ClubTable& table, std::int64_t tableId) {
    // Integer division drops the fraction: 250 hundredths become 2 chips, and 50 become 0, which
    // the boot raises to 1.
    const auto whole = [](Chips hundredths) { return hundredths / kHundredthsPerChip; };
    const auto& t = table.table;
    TableSetup setup;
    setup.club = table.club;
    setup.tableId = tableId;
    setup.gps = t.gps;
    setup.ip = t.ip;
    setup.isPrivate = t.type == "Private";
    setup.type = t.type;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    setup.botSeats = std::clamp(t.botSeats, 0, std::max(t.seats - 1, 0));
    setup.creator = table.creator;
    setup.closesAfterSeconds = std::max(t.autoExtension, 0);
    auto& rules = setup.settings;
    rules.seats = t.seats;
    rules.minPlayers = std::clamp(t.minPlayers, 2, std::max(t.seats, 2));
    rules.bootAmount = std::max<games::Chips>(whole(t.boot), 1);
    rules.minBuyIn = std::max(whole(t.minBuyIn), rules.bootAmount);
    rules.maxBuyIn = rules.minBuyIn * kMaxBuyInTimes;
    rules.turnSeconds = t.turnTime;
    rules.timeBankSeconds = kTimeBankSeconds;
    rules.houseFeePercent = static_cast<int>(std::clamp<Chips>(whole(t.fee), 0, 100));
    if (t.type == "NoLimit") {
        // Zero stands for no limit here.
        rules.maxChaal = 0;
        rules.maxPot = 0;
    } else {
        rules.maxChaal = rules.bootAmount * kMaxChaalBoots;
        rules.maxPot = rules.bootAmount * kMaxPotBoots;
    }
    rules.dealerChoosesVariation = t.type == "Variation";
    return setup;
}

} // namespace server::rooms::teenpatti
