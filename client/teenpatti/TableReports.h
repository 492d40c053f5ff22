#pragma once

#include "realtime/RecordDecoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace client {

// "RealTimeResult": the table's live results.
struct LiveResultsData {
    std::vector<std::string> username;
    std::vector<double> winAmount;
    std::vector<double> buyIn;
    std::vector<std::string> spectator;
    std::vector<std::int32_t> avatar;
    // Whole minutes to the table's end, rounded up; 0: no end.
    std::int32_t remainingTime = 0;
    // Optional "remainingSeconds": the same to the second.
    std::optional<std::int32_t> remainingSeconds;
};

// "TableRules": the rules the table plays by. Limits of 0 mean none.
struct TableRulesData {
    std::int32_t bootAmount = 0;
    std::int32_t blindLimit = 0;
    std::int32_t seenLimit = 0;
    std::int32_t maxChaal = 0;
    std::int32_t maxPot = 0;
    std::int32_t noOfBlind = 0;
    std::int32_t minBuyIn = 0;
    std::int32_t maxBuyIn = 0;
    bool a23Second = true;
    std::string sideShow;
    std::int32_t sideShowTime = 0;
    std::string variation;
    bool dealerChooses = false;
    std::int32_t turnTime = 0;
    std::int32_t timeBank = 0;
    std::int32_t fee = 0;
    std::string type;
};

using TableReport = std::variant<LiveResultsData, TableRulesData>;

namespace table_reports {
inline constexpr const char* kLiveResults = "RealTimeResult";
inline constexpr const char* kTableRules = "TableRules";
} // namespace table_reports

// The report `cmd` carries, or why its values do not read; neither for another command.
realtime::DecodeResult<TableReport> DecodeTableReport(const std::string& cmd,
                                                      const realtime::DataObject& params);

} // namespace client
