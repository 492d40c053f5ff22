/*
 * Exercises SFS::Reconnect after a dropped connection: what it restores, and whether the server
 * accepts the name as proved again. Logins and zone switches go through the MonoSFSConnection
 * component, since the switch is what gives Reconnect a zone to return to. The outcome is read on
 * both sides, from the SFS state on the client and from the user in the server's world.
 */
#include "HealthFixture.h"
#include "client/session/MonoSFSConnection.h"
#include "client/session/MonoSFSRoom.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "realtime/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "support/SignInRequests.h"

#include <optional>

namespace client {
namespace {

class ReconnectTest : public HealthFixture {
protected:
    // Reconnect's answer: "" on success, else the failure message.
    std::optional<std::string> Reconnect() {
        // The optional separates three outcomes: empty means no answer yet, "" means success, and
        // other text is the failure. After a timeout it is returned empty, which compares unequal
        // to "" and so fails the caller's check too.
        std::optional<std::string> answer;
        SFS::Reconnect([&] { answer = ""; }, [&](const std::string& m) { answer = m; });
        EXPECT_TRUE(WaitUntil([&] { return answer.has_value(); })) << "no answer to Reconnect";
        return answer;
    }

    // Whether the server holds `name` as proved (what the commands of an account check).
    bool Proved(const std::string& name) {
        bool proved = false;
        // The world is read inside Run, and the result is used as soon as Run returns. A name the
        // server does not hold counts as not proved.
        server().Run([&](server::World& world) {
            auto user = world.FindUser(name);
            proved = user && user->authenticated();
        });
        return proved;
    }
};

TEST_F(ReconnectTest, AfterAZoneSwitchAndARoomJoinRejoinsTheRoom) {
    auto* buttons = engine::GameObject::Create("buttons");
    auto* connection = buttons->AddComponent<MonoSFSConnection>();
    connection->username = "asha";
    connection->zone = "cardroomZone";
    connection->Login();
    ASSERT_TRUE(WaitUntil([&] { return connection->connected && SFS::loggedIn(); }));
    // Being connected is not enough: without a recorded zone Reconnect answers with an error.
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
    // Reconnect is called only after the client has noticed the disconnect, so the checks below
    // cannot pass on the old connection's state.
    ASSERT_TRUE(WaitUntil([] { return !SFS::connected(); }));
    EXPECT_EQ(Reconnect(), "");
    EXPECT_TRUE(SFS::connected());
    EXPECT_EQ(SFS::currentZone(), "CorvaneZone");
    EXPECT_EQ(SFS::loggedInUsername(), "asha");
    ASSERT_NE(SFS::currentRoom(), nullptr);
    // The test never asks for the room again, so finding it here means Reconnect joined it.
    EXPECT_EQ(SFS::currentRoom()->name(), "Table7");
}

TEST_F(ReconnectTest, TheSessionTokenProvesTheNameAgainAfterTheConnectionDropped) {
    // Signs up through the "su" command to get a session token, then drops the connection twice,
    // once with the token kept and once without it.
    auto* connection = engine::GameObject::Create("buttons")->AddComponent<MonoSFSConnection>();
    connection->username = "Asha";
    connection->zone = "cardroomZone";
    connection->Login();
    ASSERT_TRUE(WaitUntil([&] { return connection->connected && SFS::loggedIn(); }));
    std::optional<realtime::DataObject> answer;
    SFS::CallExtension("su", testing_support::SignUpParams("Asha", "secret-1"),
                       [&](const realtime::DataObject& params, RoomPtr) { answer = params; });
    ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->GetBool("s")) << answer->GetUtfString("m");
    // Kept as the sign-in screen keeps it.
    MyInfo::sessionToken = answer->GetUtfString("tk");
    // The switch records the zone that Reconnect needs; the sign-up's proof must also hold after
    // it.
    connection->zone = "RummyZone";
    connection->Switch();
    ASSERT_TRUE(WaitUntil([] { return SFS::currentZone() == "RummyZone" && SFS::loggedIn(); }));
    EXPECT_TRUE(Proved("Asha")) << "the sign-in proved the connection";

    // The pass with the token has to come first, because the other one clears it for good.
    for (const bool withToken : {true, false}) {
        SCOPED_TRACE(withToken ? "with the token" : "without a token");
        if (!withToken) {
            MyInfo::sessionToken.clear();
        }
        connection->Dosconnect();
        ASSERT_TRUE(WaitUntil([] { return !SFS::connected(); }));
        // The client can see the disconnect before the server does. Without this wait, the old
        // proved user could still be found and the check after Reconnect might read the wrong one.
        ASSERT_TRUE(WaitUntil([this] { return !Proved("Asha"); })) << "the server saw it go";
        EXPECT_EQ(Reconnect(), "");
        EXPECT_EQ(SFS::currentZone(), "RummyZone");
        EXPECT_EQ(SFS::loggedInUsername(), "Asha");
        // Both passes get back in under the same name and zone; only the one with the token is
        // proved.
        EXPECT_EQ(Proved("Asha"), withToken);
    }
}

} // namespace
} // namespace client
