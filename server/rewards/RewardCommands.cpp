/*
 * Answers two requests about the daily reward, one that reports where the asker stands and one
 * that pays him. Both turn the asker into a stored account, work out his state from that account
 * and the clock, and build the reply with the same helper. Collecting does its work in a fixed
 * order: check the state, replace the stored mark, mint through the ledger, read the account
 * again. No player's state is held here between requests, so the conditional replace of the mark
 * settles which of two competing collects wins.
 */
#include "server/rewards/RewardCommands.h"

#include "server/accounts/SqliteAccountStore.h"
#include "server/core/RequestParams.h"
#include "server/core/Server.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "server/rewards/SqliteRewardStore.h"
#include "server/storage/StoredTime.h"

#include <algorithm>

namespace server::rewards {
namespace {

constexpr const char* kGetRewards = "GetRewards";
constexpr const char* kCollectReward = "CollectReward";

void Send(World& world, const ExtensionRequest& request, realtime::DataObject answer) {
    world.SendExtensionResponse(request.command, answer, request.user, request.room.get());
}

void Refuse(World& world, const ExtensionRequest& request, const std::string& message) {
    realtime::DataObject answer;
    answer.PutBool("status", false);
    answer.PutUtfString("message", message);
    Send(world, request, std::move(answer));
}

} // namespace

RewardCommands::RewardCommands(RewardPlan plan, Clock clock, std::unique_ptr<AccountStore> accounts,
                               std::unique_ptr<RewardStore> store,
                               std::unique_ptr<economy::Ledger> ledger)
    : plan_(std::move(plan)), clock_(std::move(clock)), accounts_(std::move(accounts)),
      store_(std::move(store)), ledger_(std::move(ledger)) {}

std::optional<std::string> RewardCommands::AttachTo(Server& server,
                                                    std::shared_ptr<storage::Database> db,
                                                    const std::string& zone, RewardPlan plan,
                                                    Clock clock) {
    // Checked before anything is opened. With an empty plan StateAt would still name day 1, and
    // HandleCollect would then read element 0 of an empty vector.
    if (plan.dayAmounts.empty() || std::any_of(plan.dayAmounts.begin(), plan.dayAmounts.end(),
                                               [](Chips amount) { return amount <= 0; }))
        return "rewards: every reward day needs an amount above zero";
    auto accounts = SqliteAccountStore::Open(db);
    if (!accounts)
        return "rewards: " + accounts.error();
    // Shared, because both handlers registered below hold a copy of the pointer and so keep the
    // object alive.
    auto commands = std::make_shared<RewardCommands>(
        std::move(plan), std::move(clock), std::move(accounts.value()),
        std::make_unique<SqliteRewardStore>(db), std::make_unique<economy::Ledger>(db));
    std::optional<std::string> error;
    server.Run([&](World& world) {
        // The zone is looked up before either command is registered, so an unknown zone leaves
        // neither behind.
        const auto zones = world.ZoneNames();
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) {
            error = "rewards: the zone " + zone + " does not exist";
            return;
        }
        world.extensions().Register(zone, "", kGetRewards,
                                    [commands](World& w, const ExtensionRequest& request) {
                                        commands->HandleGet(w, request);
                                    });
        world.extensions().Register(zone, "", kCollectReward,
                                    [commands](World& w, const ExtensionRequest& request) {
                                        commands->HandleCollect(w, request);
                                    });
    });
    return error;
}

std::chrono::system_clock::time_point RewardCommands::Now() const {
    return clock_ ? clock_() : std::chrono::system_clock::now();
}

// The account is looked up by the name on the signed-in user, not by anything among the request's
// keys. On nullopt the refusal is already sent, so callers just return.
std::optional<Account> RewardCommands::Asker(World& world, const ExtensionRequest& request) {
    if (!request.user->authenticated()) {
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    auto account = accounts_->FindByName(request.user->name());
    if (!account) {
        // A proved name whose account has gone (or cannot be read): no reward to give.
        Refuse(world, request, kNotSignedIn);
        return std::nullopt;
    }
    return account;
}

RewardState RewardCommands::StateOf(const Account& account) const {
    return StateAt(account.currentDay, ParseStoredTime(account.bonusCollectTime), Now(), plan_);
}

realtime::DataObject RewardCommands::Standing(const Account& account,
                                              const RewardState& state) const {
    // A copy carries the day to show, because the state can differ from the stored row: a run
    // stored as 7 of 7 shows 0 once the next reward is due.
    Account shown = account;
    shown.currentDay = state.daysCollected;
    std::vector<double> amounts;
    for (Chips amount : plan_.dayAmounts)
        amounts.push_back(economy::ChipsToWire(amount));
    realtime::DataObject answer;
    answer.PutBool("status", true);
    answer.PutUtfString("data", shown.UserDetailJson(state.bonusDiff));
    answer.PutDoubleArray("amounts", std::move(amounts));
    return answer;
}

void RewardCommands::HandleGet(World& world, const ExtensionRequest& request) {
    const auto account = Asker(world, request);
    if (!account)
        return;
    Send(world, request, Standing(*account, StateOf(*account)));
}

void RewardCommands::HandleCollect(World& world, const ExtensionRequest& request) {
    RequestParams in(*request.params);
    // 0 stands for a request without a day and accepts whichever day is due.
    const std::int32_t asked = in.Optional<std::int32_t>("day", 0);
    if (!in.ok()) {
        Refuse(world, request, *in.refusal());
        return;
    }
    const auto account = Asker(world, request);
    if (!account)
        return;
    // Worked out once: the same nextDay goes into the mark, picks the amount and is reported in
    // the answer.
    const RewardState state = StateOf(*account);
    if (!state.due) {
        Refuse(world, request, kCollected);
        return;
    }
    // A named day must match the one due: with day 3 due, 2 is refused while 3 or 0 goes on.
    if (asked != 0 && asked != state.nextDay) {
        Refuse(world, request,
               "Day " + std::to_string(asked) + " is not the reward due: day " +
                   std::to_string(state.nextDay) + " is");
        return;
    }
    // The day is marked before the chips are minted: a failure between the two loses the
    // player one reward, never gives him two.
    const RewardMark before{account->currentDay, account->bonusCollectTime};
    // The time is turned into text once and kept, since the undo below has to match exactly what
    // was written. `before` likewise carries the stored text as read, not parsed and formatted
    // again.
    const RewardMark after{state.nextDay, FormatStoredTime(Now())};
    auto marked = store_->Replace(account->id, before, after);
    if (!marked) {
        world.Log("rewards: the collect of " + account->username +
                  " was not stored: " + marked.error());
        Refuse(world, request, kUnavailable);
        return;
    }
    // The row no longer held `before`, so something changed it after the account was read. Nothing
    // has been minted at this point.
    if (!*marked) {
        Refuse(world, request, kCollected);
        return;
    }
    // StateAt keeps nextDay between 1 and the number of days, so day 1 reads element 0 and the
    // last day the last element.
    const Chips amount = plan_.dayAmounts[size_t(state.nextDay - 1)];
    if (auto error = ledger_->Mint(economy::Place::Player(account->id), amount, kMintReason)) {
        world.Log("rewards: day " + std::to_string(state.nextDay) + " of " + account->username +
                  " was not credited: " + error->message);
        // Puts the old day and time back so that the player can try again, but only while the row
        // still holds `after`. If that fails the day stays marked as collected, and the log is the
        // only trace.
        if (auto undone = store_->Replace(account->id, after, before); !undone || !*undone)
            world.Log("rewards: the collect of " + account->username + " could not be undone");
        // Only a refusal by the ledger reaches the player in its own words; other failures get the
        // general text and leave their detail in the log.
        Refuse(world, request,
               error->kind == economy::LedgerError::Kind::Refused ? error->message : kUnavailable);
        return;
    }
    // Read again because the account fetched earlier predates both the new mark and the credit. A
    // failure here undoes nothing, as the chips are already in the balance.
    auto collected = accounts_->FindByName(account->username);
    if (!collected) {
        world.Log("rewards: " + account->username + " was credited but could not be read back");
        Refuse(world, request, kUnavailable);
        return;
    }
    realtime::DataObject answer = Standing(*collected, StateOf(*collected));
    // The day paid comes from the earlier state. After day 7 of 7 the fresh state already names
    // day 1 as next.
    answer.PutInt("day", state.nextDay);
    answer.PutDouble("amount", economy::ChipsToWire(amount));
    Send(world, request, std::move(answer));
}

} // namespace server::rewards
