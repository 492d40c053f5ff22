#pragma once

#include "client/rewards/DailyRewarditemList.h"
#include "client/rewards/DayCountdown.h"
#include "client/session/SFSCallbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
} // namespace engine

namespace client {

struct UserDetail;

/// The daily rewards panel. Becoming active it shows the signed-in player's run from
/// `MyInfo.userData` (his referral code, the ticks of the days collected; the collect button
/// when a full day has passed since the last collect, else the day countdown in `collectText`)
/// and asks the server for the run as it stands ("GetRewards"), which it then shows the same
/// way with each day's chips. Collecting sends "CollectReward" with `currentDay` + 1; the
/// answer's record replaces `MyInfo.userData` and the balance, and the panel shows the new state
/// (the countdown from a full day). A refusal is shown in the warning box. Frame loop only.
class Rewards : public engine::Component {
public:
    /// One per reward day, in day order.
    std::vector<engine::Ref<DailyRewarditemList>> dailyRewards;
    engine::Ref<engine::Label> referralCodeText;
    engine::Ref<engine::Label> collectText;
    engine::Ref<engine::Button> collectButton;
    /// Writes into `collectText`.
    engine::Ref<DayCountdown> countdown;
    /// The player's balance elsewhere on the screen, rewritten after a collect.
    std::vector<engine::Ref<engine::Label>> balanceTexts;

    void OnCollect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params, RoomPtr);
    void Show(const UserDetail& detail);
    void ShowAmounts(const std::vector<double>& amounts);
    void RedrawTicks(std::int32_t collected);

    engine::Subscription click_;
    engine::Subscription response_;
};

} // namespace client
