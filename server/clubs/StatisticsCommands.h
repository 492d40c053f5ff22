#pragma once

#include "server/clubs/ClubServices.h"
#include "server/core/RequestParams.h"

#include <optional>
#include <string>

namespace server::clubs {

// The manager's statistics of a range of days: "ClubData" (docs/protocol.md, section 13), read
// from the ledger's rows of the club's settled hands, and "ClubLedger", the club's ledger rows of
// the range a page at a time, for his export.
class StatisticsCommands {
public:
    // The rows of one "ClubLedger" answer.
    static constexpr std::int64_t kLedgerPage = 500;

    explicit StatisticsCommands(ClubServices services) : services_(services) {}

    ClubCommands Commands();

private:
    // The manager and the range of days his request names, or nothing once it is refused.
    struct Asked {
        ClubGate::Member manager;
        ClubStore::PlayRows rows;
        std::string from;
        std::string to;
    };
    // Reads the keys both commands take from `in`, after any the command read itself.
    std::optional<Asked> Ask(World& world, const ExtensionRequest& request, RequestParams& in);
    void Between(World& world, const ExtensionRequest& request);
    void Movements(World& world, const ExtensionRequest& request);

    ClubServices services_;
};

} // namespace server::clubs
