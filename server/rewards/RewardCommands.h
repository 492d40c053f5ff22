#pragma once

#include "server/accounts/AccountStore.h"
#include "server/core/ExtensionRegistry.h"
#include "server/economy/Ledger.h"
#include "server/rewards/RewardPlan.h"
#include "server/rewards/RewardStore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace server {

class Server;

namespace rewards {

// The daily rewards on the zone of the accounts, two commands beside the clubs' extension (which
// holds the zone's one extension place): "GetRewards" (where the asker's run stands) and
// "CollectReward" (the day due, once a day, minted into his balance through the ledger). The
// day and `bonusDiff` come from the server's clock alone; only a name a sign-in proved may ask
// (docs/protocol.md section 16).
class RewardCommands {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* kNotSignedIn = "Sign in to collect rewards";
    static constexpr const char* kCollected = "Today's reward is already collected";
    static constexpr const char* kUnavailable = "Rewards are unavailable, try again later";
    // The ledger row's reason of every reward.
    static constexpr const char* kMintReason = "daily reward";

    // `clock`: the server's time (null: the system clock), the one sign-in's `bonusDiff` uses.
    RewardCommands(RewardPlan plan, Clock clock, std::unique_ptr<AccountStore> accounts,
                   std::unique_ptr<RewardStore> store, std::unique_ptr<economy::Ledger> ledger);

    // Attaches the rewards on the SQLite file of the accounts to `zone` of `server`; the error
    // names what is missing.
    static std::optional<std::string> AttachTo(Server& server,
                                               std::shared_ptr<storage::Database> db,
                                               const std::string& zone, RewardPlan plan,
                                               Clock clock);

    void HandleGet(World& world, const ExtensionRequest& request);
    void HandleCollect(World& world, const ExtensionRequest& request);

private:
    // The asker's account when his name is proved; otherwise he has been refused.
    std::optional<Account> Asker(World& world, const ExtensionRequest& request);
    RewardState StateOf(const Account& account) const;
    // {"status": true, "data": his user record as the run stands, "amounts": every day's chips}.
    realtime::DataObject Standing(const Account& account, const RewardState& state) const;
    std::chrono::system_clock::time_point Now() const;

    RewardPlan plan_;
    Clock clock_;
    std::unique_ptr<AccountStore> accounts_;
    std::unique_ptr<RewardStore> store_;
    std::unique_ptr<economy::Ledger> ledger_;
};

} // namespace rewards
} // namespace server
