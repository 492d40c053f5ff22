#pragma once

#include "realtime/DataObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

// What the manager chose on the table creation form, and the one "JoinTable" request it makes.
struct TableCreationRequest {
    static constexpr const char* kCommand = "JoinTable";
    // Text keys of the two refusals the form gives before anything is sent.
    static constexpr const char* kBalanceLow = "lobby_balance_low";
    static constexpr const char* kNameMissing = "lobby_table_name_missing";

    std::int32_t bootAmount = 0;
    std::int32_t buyIn = 0;
    std::int32_t turnTime = 0;
    std::int32_t fee = 0;
    std::int32_t minimumPlayer = 0;
    std::int32_t maxPlayer = 0;
    std::string tablename;
    // Seconds; 0 when the table does not extend itself.
    std::int32_t autoExtension = 0;
    // A TableType name; absent when the form offers types and none is chosen.
    std::optional<std::string> type;
    bool isIp = false;
    bool isGps = false;
    std::string clubId;

    // The refusal's text key, or nothing when the request may go. The club must hold at least
    // the boot (the buy-in is the players' business); the balance is checked first.
    static std::optional<std::string> Refusal(double clubBalance, std::int32_t bootAmount,
                                              std::string_view tableName);

    // The request's keys; "isPrivate" is always false (a club table is listed for its members).
    realtime::DataObject ToParams() const;
};

} // namespace client
