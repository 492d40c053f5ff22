// Reads arbitrary bytes as a table room's report: the first byte picks "RealTimeResult" or
// "TableRules", the rest is decoded as the answer's object (when it decodes) and read with its
// keys and kinds. Whatever comes gives a report or a reason, never a throw or a crash, and a
// live results report's parallel arrays have one length.
#include "client/teenpatti/TableReports.h"
#include "realtime/Codec.h"

#include <cstdlib>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char* command =
        data[0] % 2 == 0 ? client::table_reports::kLiveResults : client::table_reports::kTableRules;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const auto params = realtime::Decode(rest, realtime::DecodeLimits{.maxValues = 1024});
    if (!params)
        return 0;
    const auto result = client::DecodeTableReport(command, *params);
    if (result.message.has_value() == !result.error.empty())
        std::abort();
    if (const auto* live =
            result.message ? std::get_if<client::LiveResultsData>(&*result.message) : nullptr)
        if (live->winAmount.size() != live->username.size() ||
            live->buyIn.size() != live->username.size() ||
            live->avatar.size() != live->spectator.size())
            std::abort();
    return 0;
}
