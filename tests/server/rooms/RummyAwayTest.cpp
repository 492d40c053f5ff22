// A Rummy player whose connection drops keeps his seat for the room's grace period, on the
// room's own clock, while the engine plays his turns: back in time he holds his cards again,
// back too late his chips are in his balance.
#include "rooms/RummyFixture.h"

namespace {

using namespace testing_support;

struct AwayCase {
    const char* name;
    double awaySeconds;
    bool seatKept;
};

class RummyAway : public RummyFixture, public ::testing::WithParamInterface<AwayCase> {
protected:
    RummyAway() : RummyFixture(1) {}

    // The token of a sign-in of `name`'s own, from another device.
    std::string Token(const std::string& name) {
        TablePlayer device(name + "-phone");
        EXPECT_TRUE(device.probe.Connect(live.port()));
        EXPECT_TRUE(device.probe.Login("cardroomZone", name + "-phone"));
        device.probe.client.SendExtensionRequest("l", LoginParams(name, "secret-" + name));
        const auto answer = device.Next("l");
        EXPECT_TRUE(answer && answer->GetBool("s"));
        return answer ? answer->GetUtfString("tk") : "";
    }
};

TEST_P(RummyAway, BackInTimeHeHoldsHisCardsAndBackTooLateHisChipsAreHis) {
    auto asha = SignedIn("asha");
    const std::string token = Token("asha");
    auto watcher = Guest("watcher");
    Enter(*watcher);
    Enter(*asha);
    Pass(10);
    ASSERT_TRUE(asha->Next("playerCard")) << "no game was dealt";
    const auto own = Own("asha");

    asha->probe.client.Disconnect();
    const auto away = watcher->Next("PlayerAway");
    ASSERT_TRUE(away);
    EXPECT_EQ(away->GetUtfString("user"), "asha");
    EXPECT_TRUE(away->GetBool("away"));
    Pass(GetParam().awaySeconds);
    if (!GetParam().seatKept) {
        // A game he was in pays out at its end; then nothing of his is on the table.
        Pass(120);
        live.Settle();
        EXPECT_EQ(Stake("asha"), 0);
        EXPECT_GT(Own("asha"), own);
    }

    auto back = std::make_unique<TablePlayer>("asha");
    ASSERT_TRUE(back->probe.Connect(live.port()));
    back->probe.client.Login("asha", token, kZone);
    ASSERT_TRUE(back->probe.Next(realtime::ClientEventType::Login));
    back->room = back->probe.Join(kRoom, realtime::JoinAs::Spectator);
    ASSERT_TRUE(back->room);
    const auto shown = back->Next("Info");
    ASSERT_TRUE(shown);
    const auto& seated = shown->GetUtfStringArray("username");
    const bool sits = std::find(seated.begin(), seated.end(), "asha") != seated.end();
    // Too late, he is a newcomer: the room seats him again with a new buy-in.
    EXPECT_EQ(sits, GetParam().seatKept);
    const auto report = back->Next("AwayReport", std::chrono::milliseconds(500));
    EXPECT_EQ(report.has_value(), GetParam().seatKept);
    if (report && report->GetBool("inHand")) {
        const auto cards = back->Next("playerCard");
        ASSERT_TRUE(cards);
        const auto& users = cards->GetUtfStringArray("username");
        const auto& hands = cards->GetUtfStringArray("playerCard");
        for (size_t i = 0; i < users.size(); ++i) {
            EXPECT_EQ(hands.at(i).empty(), users[i] != "asha") << users[i];
        }
    }
    ExpectAudited();
}

INSTANTIATE_TEST_SUITE_P(Grace, RummyAway,
                         ::testing::Values(AwayCase{"BackInTime", 20, true},
                                           AwayCase{"BackTooLate", 61, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
