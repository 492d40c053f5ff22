#pragma once

#include "realtime/Expected.h"
#include "server/clubs/ClubStore.h"
#include "server/core/ServerConfig.h"
#include "server/demo/DemoStore.h"
#include "server/economy/Ledger.h"
#include "server/tables/TableRooms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace server {

class World;

namespace demo {

// The club a player finds on a new machine: managed by a house account nobody signs in to,
// its bank minted once, every account a member with starting chips from that bank. Made at the
// first start on a file and never again, however many starts come or race. The logic strand
// only.
class DemoClub {
public:
    using Log = std::function<void(const std::string& line)>;

    static constexpr const char* kHouseName = "Marigolds House";
    static constexpr const char* kDescription = "Tables to try the game on";
    // The most starting chips one ledger call gives, so that a file with many accounts costs
    // few commits.
    static constexpr std::size_t kBatch = 256;

    // Finds or makes the club, mints its bank unless the ledger has it, and lets every account
    // that never belonged to it join with its starting chips. The error is the storage's.
    static realtime::Expected<std::unique_ptr<DemoClub>, std::string>
    Start(const DemoConfig& config, std::unique_ptr<DemoStore> store,
          std::unique_ptr<clubs::ClubStore> clubs, std::unique_ptr<economy::Ledger> ledger,
          const Log& log);

    // A new account joins with its starting chips; what fails is logged, the account stays.
    void Join(std::int64_t account, const Log& log);

    // Opens its tables (server/demo/DemoTables.h) unless a restart has opened them again; one
    // whose settings changed is opened anew with them. What fails is logged.
    void OpenTables(World& world, tables::TableRooms& rooms, const Log& log);

    const DemoClubIds& ids() const { return ids_; }

private:
    DemoClub(const DemoConfig& config, std::unique_ptr<DemoStore> store,
             std::unique_ptr<clubs::ClubStore> clubs, std::unique_ptr<economy::Ledger> ledger)
        : config_(config), store_(std::move(store)), clubs_(std::move(clubs)),
          ledger_(std::move(ledger)) {}

    std::optional<std::string> MintBank();
    // Each member gets his starting chips from the bank while it holds them.
    void GiveStartingChips(std::span<const std::int64_t> members, const Log& log);
    // One by one, when a batch was refused: another process may have given some of them.
    void GiveEach(std::span<const std::int64_t> members, const Log& log);

    DemoConfig config_;
    std::unique_ptr<DemoStore> store_;
    std::unique_ptr<clubs::ClubStore> clubs_;
    std::unique_ptr<economy::Ledger> ledger_;
    DemoClubIds ids_;
};

} // namespace demo
} // namespace server
