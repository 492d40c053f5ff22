// The rewards panel as the lobby builds it, against the reference server's rewards: the server's
// clock is driven by the test, the countdown runs on the virtual clock.
#include "SessionFixture.h"
#include "client/rewards/DailyRewarditemList.h"
#include "client/scenes/Scenes.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/session/UserDetail.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "server/storage/StoredTime.h"
#include "support/SignInRequests.h"

#include <atomic>
#include <gtest/gtest.h>

namespace client {
namespace {

using engine::GameObject;
using namespace std::chrono_literals;

class RewardsPanelTest : public SessionFixture {
protected:
    void SetUp() override {
        live().Stop();
        ASSERT_EQ(live().Start([this](server::ReferenceServerOptions& options) {
            options.signIn->accounts.wallClock = [this] { return wall.load(); };
        }),
                  "");
        SignUp("meera");
        answers_ = SFS::ExtensionResponseReceived.Subscribe(
            [this](const std::string& cmd, const realtime::DataObject&, RoomPtr) {
                runsShown += cmd == "GetRewards";
            });
        Scenes::RegisterAll();
        engine::SceneManager::LoadScene("Lobby");
        StepFrames(1);
    }

    // Signs up on SFS's own connection, which proves the name, and keeps the record as the
    // login screen does.
    void SignUp(const std::string& name) {
        LoginAs(name);
        std::optional<std::string> record;
        auto subscription = SFS::ExtensionResponseReceived.Subscribe(
            [&](const std::string& cmd, const realtime::DataObject& params, RoomPtr) {
                if (cmd == "su" && params.GetOr("s", false))
                    record = params.GetOr("ud", "");
            });
        SFS::SendExtensionRequest("su", testing_support::SignUpParams(name, "secret-" + name));
        ASSERT_TRUE(WaitUntil([&] { return record.has_value(); }));
        auto detail = UserDetail::FromJson(*record);
        ASSERT_TRUE(detail) << detail.error;
        MyInfo::username = name;
        MyInfo::userData = *detail.detail;
        MyInfo::myBalance = detail.detail->amount;
    }

    GameObject* At(const std::string& path) {
        GameObject* object = GameObject::Find("Canvas")->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    std::string Text(const std::string& path) {
        return At(path)->GetComponent<engine::Label>()->text;
    }
    engine::Button* Collect() {
        return At("Menu/Rewards/Body/CollectButton")->GetComponent<engine::Button>();
    }
    std::string CollectText() { return Text("Menu/Rewards/Body/CollectButton/Text"); }
    std::vector<bool> Ticks() {
        std::vector<bool> shown;
        for (int day = 1; day <= 7; ++day)
            shown.push_back(
                At("Menu/Rewards/Body/Day" + std::to_string(day) + "/Tick")->activeSelf());
        return shown;
    }
    // Opens the panel from the top bar (again after going back) and waits for the server's run.
    void OpenRewards() {
        if (At("Menu/Rewards")->activeSelf()) {
            ASSERT_TRUE(Click(At("Menu/Rewards/Back")));
        }
        const int before = runsShown;
        ASSERT_TRUE(Click(At("TopBar/RewardsButton")));
        ASSERT_TRUE(WaitUntil([&] { return runsShown > before; }));
        EXPECT_EQ(Text("Menu/Rewards/Body/Day7/Amount"), "1000");
        StepFrames(1, 0.0);
    }

    std::atomic<std::chrono::system_clock::time_point> wall{
        *server::ParseStoredTime("2026-12-24 09:00:00")};
    // Answers of "GetRewards" seen so far.
    int runsShown = 0;

private:
    engine::Subscription answers_;
};

TEST_F(RewardsPanelTest, CollectsTheDayDueThenCountsDownToTheNext) {
    OpenRewards();
    EXPECT_EQ(CollectText(), "Collect");
    EXPECT_TRUE(Collect()->interactable);
    EXPECT_EQ(Ticks(), std::vector<bool>(7, false));
    EXPECT_EQ(Text("Menu/Rewards/Body/Day1/Amount"), "100");
    EXPECT_EQ(Text("Menu/Rewards/Body/ReferralCode"), "Code: " + MyInfo::userData->referralCode);

    ASSERT_TRUE(Click(Collect()->gameObject()));
    ASSERT_TRUE(WaitUntil([&]() -> bool { return Ticks()[0]; }));
    EXPECT_EQ(MyInfo::userData->currentDay, 1);
    EXPECT_EQ(Text("TopBar/PlayerBalance"), std::to_string(MyInfo::myBalance));
    EXPECT_FALSE(Collect()->interactable);
    StepFrames(1, 1.0);
    EXPECT_EQ(CollectText(), "23:59:59");
}

// A minute short of a day the button waits and the label counts the last minute down; a day
// after, it collects again.
TEST_F(RewardsPanelTest, OneMinuteShortOfADayCountsDownTheLastMinute) {
    OpenRewards();
    ASSERT_TRUE(Click(Collect()->gameObject()));
    ASSERT_TRUE(WaitUntil([&]() -> bool { return Ticks()[0]; }));

    wall = wall.load() + 1439min;
    OpenRewards();
    EXPECT_FALSE(Collect()->interactable);
    StepFrames(1, 0.5);
    EXPECT_EQ(CollectText(), "00:00:59");
    AdvanceSeconds(60.0, 0.5);
    EXPECT_EQ(CollectText(), "00:00:00");
    // The button takes no click while it waits.
    Click(Collect()->gameObject());
    Settle();
    EXPECT_EQ(MyInfo::userData->currentDay, 1);

    wall = wall.load() + 1min;
    OpenRewards();
    EXPECT_TRUE(Collect()->interactable);
    EXPECT_EQ(CollectText(), "Collect");
}

TEST_F(RewardsPanelTest, TicksTheDaysOfTheRunCollected) {
    for (int day = 1; day <= 3; ++day) {
        OpenRewards();
        ASSERT_TRUE(Click(Collect()->gameObject()));
        ASSERT_TRUE(WaitUntil([&] { return MyInfo::userData->currentDay == day; }));
        wall = wall.load() + 1440min;
    }
    OpenRewards();
    EXPECT_EQ(Ticks(), (std::vector<bool>{true, true, true, false, false, false, false}));
}

} // namespace
} // namespace client
