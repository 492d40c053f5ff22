// The Rummy screen's entry when the game server cannot be reached: the player reads about the
// game server in his language, not the realtime client's reason.
#include "client/scenes/rummy/RummyScene.h"
#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Label.h"

#include <chrono>
#include <gtest/gtest.h>

namespace client::rummy {
namespace {

class RummyEntryTest : public engine::EngineFixture {};

TEST_F(RummyEntryTest, AServerOutOfReachIsSaidInThePlayersWords) {
    MyInfo::username = "ravi";
    SFS::configuration.serverAddress = "127.0.0.1";
    SFS::configuration.serverPort = 1; // nobody listens there
    RummyScene::Build();
    StepFrames(1);
    auto* status =
        engine::GameObject::Find("Canvas")->FindChild("Status")->GetComponent<engine::Label>();
    const std::string finding = Localization::GetString("rummy_finding");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (status->text == finding && std::chrono::steady_clock::now() < deadline) {
        SFS::sfs().WaitForEvents(std::chrono::milliseconds(5));
        StepFrames(1, 0.0);
    }
    EXPECT_EQ(status->text, Localization::GetString("server_unreachable"));
}

} // namespace
} // namespace client::rummy
