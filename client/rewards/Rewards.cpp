/*
 * Runs the daily rewards panel from two sources: the user record in MyInfo, shown at once when the
 * panel is enabled, and the server's answers, whose record replaces it. Both pass through Show,
 * which sets the referral code, the button or countdown, and the ticks. The subscriptions last
 * from OnEnable to OnDisable.
 */
#include "client/rewards/Rewards.h"

#include "client/rewards/RewardsCommands.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/session/UserDetail.h"
#include "client/ui/Warning.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client {

namespace commands = rewards_commands;

void Rewards::OnEnable() {
    if (MyInfo::userData)
        Show(*MyInfo::userData);
    if (collectButton)
        click_ = collectButton->onClick.Subscribe([this] { OnCollect(); });
    // Subscribed before the request below goes out, so its answer finds a listener.
    response_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& params, RoomPtr room) {
            OnExtensionRecieved(cmd, params, std::move(room));
        });
    SFS::SendExtensionRequest(commands::kGetRewards, {});
}

void Rewards::OnDisable() {
    click_ = {};
    response_ = {};
    if (countdown)
        countdown->Stop();
}

void Rewards::OnCollect() {
    // `currentDay` is the number of days collected: with 3 collected, day 4 is asked for.
    const std::int32_t day = MyInfo::userData ? MyInfo::userData->currentDay + 1 : 1;
    // One request at a time: the answer decides the button again.
    if (collectButton)
        collectButton->interactable = false;
    realtime::DataObject params;
    params.PutInt(commands::kDayKey, day);
    SFS::SendExtensionRequest(commands::kCollectReward, params);
}

void Rewards::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& params,
                                  RoomPtr) {
    if (cmd != commands::kGetRewards && cmd != commands::kCollectReward)
        return;
    // A missing status counts as a refusal. After a refused collect the button stays off until a
    // later answer passes through Show.
    if (!params.GetOr(commands::kStatusKey, false)) {
        const std::string message = params.GetOr(commands::kMessageKey, "");
        if (message.empty())
            engine::Debug::Log(cmd + ": refused without a reason");
        else
            Warning::Show(Localization::ServerText(message));
        // The run may have moved on elsewhere (another device): show it as the server has it.
        if (cmd == commands::kCollectReward)
            SFS::SendExtensionRequest(commands::kGetRewards, {});
        return;
    }
    // Read before anything is stored, so an unreadable record leaves MyInfo and the ticks as they
    // were.
    auto read = UserDetail::FromJson(params.GetOr(commands::kDataKey, ""));
    if (!read) {
        engine::Debug::Log(cmd + ": the user record is unreadable: " + read.error);
        return;
    }
    MyInfo::userData = *read.detail;
    if (cmd == commands::kCollectReward) {
        // Only a collect rewrites the balance; an answer to GetRewards leaves it and its labels
        // alone.
        MyInfo::myBalance = read.detail->amount;
        for (const auto& label : balanceTexts)
            if (label)
                label->text = std::to_string(MyInfo::myBalance);
    }
    Show(*read.detail);
    if (const auto* amounts = params.TryGet<std::vector<double>>(commands::kAmountsKey))
        ShowAmounts(*amounts);
}

void Rewards::Show(const UserDetail& detail) {
    if (referralCodeText && !detail.referralCode.empty())
        referralCodeText->text = Localization::GetString("rewards_code", {detail.referralCode});
    // In minutes: 1440 is due, while 1439 starts a countdown of 60 seconds.
    const bool due = detail.bonusDiff >= DayCountdown::kDayMinutes;
    if (collectButton)
        collectButton->interactable = due;
    // The countdown stops first, as a running one would write over the collect text on its next
    // frame.
    if (due) {
        if (countdown)
            countdown->Stop();
        if (collectText)
            collectText->text = Localization::GetString("rewards_collect");
    } else if (countdown) {
        countdown->Begin(detail.bonusDiff);
    }
    RedrawTicks(detail.currentDay);
}

void Rewards::ShowAmounts(const std::vector<double>& amounts) {
    // Days count from 1, so day 1 reads amounts[0]. Day 0 would pass the size test alone and index
    // before the start.
    for (const auto& item : dailyRewards)
        if (item && item->day >= 1 && size_t(item->day) <= amounts.size())
            item->SetAmount(amounts[size_t(item->day - 1)]);
}

void Rewards::RedrawTicks(std::int32_t collected) {
    // All ticks are cleared first, so a run that went back to a lower count loses its old ones.
    // The ticks then go by place in the list, not by `day`.
    for (const auto& item : dailyRewards)
        if (item)
            item->SetCollected(false);
    for (size_t i = 0; i < dailyRewards.size() && std::int32_t(i) < collected; ++i)
        if (dailyRewards[i])
            dailyRewards[i]->SetCollected(true);
}

} // namespace client
