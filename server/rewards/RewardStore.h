#pragma once

#include "realtime/Expected.h"

#include <cstdint>
#include <string>

namespace server::rewards {

// A player's reward run as the accounts keep it: the days collected and the last collect's time.
struct RewardMark {
    std::int32_t currentDay = 0;
    // UTC "YYYY-MM-DD HH:MM:SS", "" when he never collected.
    std::string collectTime;
};

// Where the accounts' reward runs are kept (no SQL in the interface).
class RewardStore {
public:
    virtual ~RewardStore() = default;

    // Replaces the account's mark `from` by `to`, only when it still is `from`: false when
    // another collect (another server process on the same file) changed it first.
    virtual realtime::Expected<bool, std::string>
    Replace(std::int64_t account, const RewardMark& from, const RewardMark& to) = 0;
};

} // namespace server::rewards
