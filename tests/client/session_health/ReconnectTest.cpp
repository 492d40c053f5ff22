#include "HealthFixture.h"
#include "client/session/MonoSFSConnection.h"
#include "client/session/MonoSFSRoom.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "realtime/Room.h"

#include <optional>

namespace client {
namespace {

class ReconnectTest : public HealthFixture {
protected:
    // Reconnect's answer: "" on success, else the failure message.
    std::optional<std::string> Reconnect() {
        std::optional<std::string> answer;
        SFS::Reconnect([&] { answer = ""; }, [&](const std::string& m) { answer = m; });
        EXPECT_TRUE(WaitUntil([&] { return answer.has_value(); })) << "no answer to Reconnect";
        return answer;
    }
};

TEST_F(ReconnectTest, AfterAZoneSwitchAndARoomJoinRejoinsTheRoom) {
    auto* buttons = engine::GameObject::Create("buttons");
    auto* connection = buttons->AddComponent<MonoSFSConnection>();
    connection->username = "asha";
    connection->zone = "cardroomZone";
    connection->Login();
    ASSERT_TRUE(WaitUntil([&] { return connection->connected && SFS::loggedIn(); }));
    EXPECT_EQ(Reconnect(), "NoUserLoggedIn") << "a plain login records no zone to return to";

    connection->zone = "CorvaneZone";
    connection->Switch();
    ASSERT_TRUE(WaitUntil([] { return SFS::currentZone() == "CorvaneZone" && SFS::loggedIn(); }));
    CreateRoom("CorvaneZone", "Table7");
    auto* room = buttons->AddComponent<MonoSFSRoom>();
    room->roomName = "Table7";
    room->JoinRoom();
    ASSERT_TRUE(WaitUntil([&] { return room->room != nullptr; }));

    connection->Dosconnect();
    ASSERT_TRUE(WaitUntil([] { return !SFS::connected(); }));
    EXPECT_EQ(Reconnect(), "");
    EXPECT_TRUE(SFS::connected());
    EXPECT_EQ(SFS::currentZone(), "CorvaneZone");
    EXPECT_EQ(SFS::loggedInUsername(), "asha");
    ASSERT_NE(SFS::currentRoom(), nullptr);
    EXPECT_EQ(SFS::currentRoom()->name(), "Table7");
}

} // namespace
} // namespace client
