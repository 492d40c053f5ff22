#pragma once

#include "realtime/Expected.h"
#include "server/storage/Chips.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server::clubs {

// A manager's request for chips for his club's bank, as kept for the administrator.
struct ChipRequest {
    enum class Status { Waiting, Approved, Refused };

    std::int64_t id = 0;
    std::int64_t club = 0;
    std::string clubName;
    // Who asked: the club's manager (or a member asking for the bank).
    std::string username;
    Chips amount = 0;
    // When asked and when decided: ISO 8601 in UTC; "decided" is "" while waiting.
    std::string time;
    Status status = Status::Waiting;
    std::string decided;
    // "administrator" or "demo"; "" while waiting.
    std::string decidedBy;
    // The reason a refusal gave, if any.
    std::string reason;
};

// "waiting", "approved", "refused".
const char* StatusName(ChipRequest::Status status);

// What an approval minted, and where.
struct ChipApproval {
    std::int64_t club = 0;
    std::string clubName;
    Chips amount = 0;
};

// Why a request was not decided: the text is one sentence for whoever decides, except
// Storage's, which is the database's text.
struct ChipDecisionError {
    enum class Kind { UnknownId, Decided, Refused, Storage } kind;
    std::string message;
};

// The chip requests, each decided once: an approval mints the chips into the club's bank through
// the ledger in the transaction that marks it approved; a refusal moves nothing. Any process on
// the data folder may decide (the administrator's command beside a running server): the write
// lock is taken at the start, so the second of two deciders finds the request decided.
class ChipRequests {
public:
    // The most requests List returns.
    static constexpr std::int64_t kListed = 1000;

    virtual ~ChipRequests() = default;

    // A waiting request (`time` as the database keeps times); its id.
    virtual realtime::Expected<std::int64_t, std::string>
    Add(std::int64_t club, std::int64_t account, Chips amount, const std::string& time) = 0;
    // The waiting requests in the order they came, then the decided ones, latest first.
    virtual realtime::Expected<std::vector<ChipRequest>, std::string> List() = 0;
    virtual realtime::Expected<ChipApproval, ChipDecisionError>
    Approve(std::int64_t id, const std::string& decidedBy, const std::string& time) = 0;
    virtual std::optional<ChipDecisionError> Refuse(std::int64_t id, const std::string& decidedBy,
                                                    const std::string& reason,
                                                    const std::string& time) = 0;
};

} // namespace server::clubs
