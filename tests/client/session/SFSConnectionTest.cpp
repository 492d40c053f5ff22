/*
 * Tests the life of a session: connecting, logging in and out, switching zones, losing the
 * connection and starting over. Requests that can be decided locally answer inside the call, and
 * those checks follow directly. Anything that needs the server is awaited with WaitUntil, usually
 * on a condition that also ends when an error arrives. SFS and MyInfo keep their state in statics,
 * so the last test checks that a new engine resets it.
 */
#include "SessionFixture.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace client {
namespace {

using namespace std::chrono_literals;

class SFSConnectionTest : public SessionFixture {};

TEST_F(SFSConnectionTest, OfflineModeConnectsAndDisconnectsAtOnce) {
    SFS::OfflineMode = true;
    SFS::configuration.serverPort = 1; // nothing may be reached
    int connected = 0, disconnected = 0;
    SFS::Connect([&] { ++connected; }, [](const std::string& m) { FAIL() << m; });
    // Checked without stepping a frame: in offline mode both callbacks run before Connect and
    // Disconnect return.
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(SFS::connected());
    SFS::Disconnect([&] { ++disconnected; });
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(SFS::connected());
}

TEST_F(SFSConnectionTest, FailedConnectionReachesLoginFailureAndTheNextAttemptUsesANewClient) {
    // Kept so that the second attempt can reach the real server after the port has been spoiled.
    const auto goodPort = SFS::configuration.serverPort;
    SFS::configuration.serverPort = 1; // a port nobody listens on
    std::string error;
    bool loggedIn = false;
    // Login is called without a connection, so it has to connect first, and a failure of that step
    // must come out through Login's own failure callback.
    SFS::Login(
        "asha", "", "cardroomZone", [&] { loggedIn = true; },
        [&](const std::string& m) { error = m; });
    ASSERT_TRUE(WaitUntil([&] { return !error.empty(); }, 10s));
    EXPECT_FALSE(loggedIn);
    EXPECT_FALSE(SFS::connected());

    // The failed client was discarded; the new one must have the handlers, or no login answers.
    SFS::configuration.serverPort = goodPort;
    LoginAs("asha");
    EXPECT_TRUE(SFS::loggedIn());
    EXPECT_EQ(SFS::lastUserName, "asha");
    EXPECT_EQ(SFS::loggedInUsername(), "asha");
}

TEST_F(SFSConnectionTest, LoginWhileLoggedInAnswersAtOnce) {
    LoginAs("asha");
    // One login attempt made while asha is already in cardroomZone. Exactly one of the two
    // callbacks is expected, and before Login returns, as nothing waits for it.
    struct Case {
        const char* name;
        const char* user;
        const char* zone;
        const char* failure; // nullptr: success
    };
    for (const Case& c :
         {Case{"same user and zone", "asha", "cardroomZone", nullptr},
          Case{"same user, other zone", "asha", "RummyZone", "already logged in in different zone"},
          Case{"other user", "ravi", "cardroomZone", "already logged in with different user"}}) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        std::string error;
        SFS::Login(
            c.user, "", c.zone, [&] { ok = true; }, [&](const std::string& m) { error = m; });
        EXPECT_EQ(ok, c.failure == nullptr);
        // The null of the success case is replaced by an empty text, since a std::string must not
        // be compared with a null pointer.
        EXPECT_EQ(error, c.failure ? c.failure : "");
    }
}

TEST_F(SFSConnectionTest, RefusedLoginReportsTheServerMessageAndForgetsTheUserName) {
    LoginAs("asha");
    bool loggedOut = false;
    // Logging out first is necessary: while asha is logged in, asking for another zone is refused
    // locally and the server's message would not be seen.
    SFS::Logout([&] { loggedOut = true; });
    ASSERT_TRUE(WaitUntil([&] { return loggedOut; }));
    EXPECT_EQ(SFS::lastUserName, "");

    std::string error;
    SFS::Login(
        "asha", "", "NoSuchZone", [] { FAIL() << "login succeeded"; },
        [&](const std::string& m) { error = m; });
    ASSERT_TRUE(WaitUntil([&] { return !error.empty(); }));
    EXPECT_NE(error.find("NoSuchZone"), std::string::npos) << error;
    EXPECT_FALSE(SFS::loggedIn());
    // The name asha was given to this login too, yet it must not remain after the refusal.
    EXPECT_EQ(SFS::lastUserName, "");
}

// Both calls are refused on the spot, but with different texts: Logout reports the missing
// connection, SwitchZone the missing user.
TEST_F(SFSConnectionTest, LogoutAndSwitchZoneWithoutALoginFail) {
    std::string logoutError, switchError;
    SFS::Logout([] { FAIL(); }, [&](const std::string& m) { logoutError = m; });
    SFS::SwitchZone(
        "RummyZone", [] { FAIL(); }, [&](const std::string& m) { switchError = m; });
    EXPECT_EQ(logoutError, "Not Connected");
    EXPECT_EQ(switchError, "No user logged in");
}

TEST_F(SFSConnectionTest, ZoneSwitchLogsInAgainAndRecordsTheZone) {
    LoginAs("asha");
    int done = 0;
    SFS::SwitchZone("cardroomZone", [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SFS::lastZoneName, "") << "a switch to the current zone changes nothing";

    std::string error;
    SFS::SwitchZone(
        "RummyZone", [&] { ++done; }, [&](const std::string& m) { error = m; });
    // Still empty right after the call: the zone is recorded when the switch has succeeded, not
    // when it is requested.
    EXPECT_EQ(SFS::lastZoneName, "");
    // Stops on an error as well, so a refused switch shows its message below instead of running
    // into the time limit.
    ASSERT_TRUE(WaitUntil([&] { return done == 2 || !error.empty(); })) << "no answer";
    EXPECT_EQ(error, "");
    EXPECT_EQ(SFS::currentZone(), "RummyZone");
    EXPECT_EQ(SFS::lastZoneName, "RummyZone");
    EXPECT_EQ(SFS::rememberUsername, "asha");
    EXPECT_EQ(SFS::lastUserName, "asha");
    EXPECT_TRUE(SFS::loggedIn());
}

TEST_F(SFSConnectionTest, RequestedDisconnectCallsBackAndRaisesConnectionLost) {
    LoginAs("asha");
    std::vector<std::string> reasons;
    auto sub = SFS::ConnectionToServerLost.Subscribe(
        [&](const std::string& reason) { reasons.push_back(reason); });
    bool disconnected = false;
    SFS::Disconnect([&] { disconnected = true; });
    // The session counts as closed as soon as Disconnect returns, while the callback may come
    // later and is awaited.
    EXPECT_FALSE(SFS::connected());
    EXPECT_FALSE(SFS::loggedIn());
    ASSERT_TRUE(WaitUntil([&] { return disconnected; }));
    // A disconnect the client asked for raises the event too, exactly once, so subscribers cannot
    // take it as a sign of an unexpected loss.
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_TRUE(Logged("Connection to Server lost"));
}

TEST_F(SFSConnectionTest, ServerStopRaisesConnectionLostAndSendsFailUntilLoginAgain) {
    LoginAs("asha");
    std::vector<std::string> reasons;
    auto sub = SFS::ConnectionToServerLost.Subscribe(
        [&](const std::string& reason) { reasons.push_back(reason); });
    std::string pendingFailure;
    // No handler is registered for "silent", so no response completes it and the request is still
    // pending when the server stops.
    SFS::CallExtension(
        "silent", {}, nullptr, [](auto&&...) { FAIL(); },
        [&](const std::string& m) { pendingFailure = m; });
    server().Stop();
    ASSERT_TRUE(WaitUntil([&] { return !reasons.empty(); }, 10s));
    EXPECT_EQ(pendingFailure, reasons.front()) << "a waiting request fails with the loss";
    EXPECT_FALSE(SFS::connected());
    EXPECT_FALSE(SFS::loggedIn());
    EXPECT_FALSE(reasons.front().empty());

    std::string error;
    SFS::SendExtensionRequest(
        "l", {}, nullptr, [](auto&&...) { FAIL(); }, [&](const std::string& m) { error = m; });
    // Refused at once: after a loss nothing logs in again by itself, and the caller has to do so.
    EXPECT_EQ(error, "No user logged in");
}

TEST_F(SFSConnectionTest, HostLivesOnTheSFSObjectAcrossScenesAndIsRecreatedWhenDestroyed) {
    engine::SceneManager::Register("Other", [] {});
    SFS::VerifyInstance();
    ASSERT_TRUE(SFS::SFSObj);
    EXPECT_EQ(SFS::SFSObj->gameObject()->name, "SFS");
    engine::SceneManager::LoadScene("Other");
    StepFrames(1);
    ASSERT_TRUE(SFS::SFSObj) << "the host did not survive the scene load";

    LoginAs("asha");
    engine::Destroy(engine::GameObject::Find("SFS"));
    StepFrames(1);
    // The reference turns false once its object is destroyed, so code that uses SFSObj has to test
    // it or call VerifyInstance first.
    EXPECT_FALSE(SFS::SFSObj);

    // A fresh host gets fresh listeners: the join below is answered through them.
    auto room = Join("Lobby");
    ASSERT_TRUE(room);
    EXPECT_TRUE(SFS::SFSObj);
    EXPECT_TRUE(SFS::SFSObj->listenersAssigned);
    EXPECT_EQ(SFS::lastRoomName, "Lobby");
}

// Uses no fixture because it has to end one engine and start another itself. Values are changed
// under the first engine and must be back at their defaults under the second.
TEST(SFSStateTest, ANewEngineStartsTheSessionStateAfresh) {
    auto engine = std::make_unique<engine::Engine>();
    SFS::OfflineMode = true;
    SFS::Connect();
    SFS::lastZoneName = "RummyZone";
    SFS::configuration.serverPort = 1;
    MyInfo::username = "asha";
    MyInfo::myBalance = 5;
    MyInfo::userData = UserDetail{};
    int raised = 0;
    auto sub = SFS::ConnectionToServerLost.Subscribe([&](const std::string&) { ++raised; });
    // The old engine has to be gone before the next is built; assigning directly would construct
    // the second while the first still exists.
    engine.reset();
    engine = std::make_unique<engine::Engine>();

    EXPECT_FALSE(SFS::connected());
    EXPECT_FALSE(SFS::OfflineMode);
    EXPECT_EQ(SFS::lastZoneName, "");
    EXPECT_EQ(SFS::configuration.name, "Config 2");
    EXPECT_EQ(SFS::configuration.serverPort, 9933);
    EXPECT_FALSE(SFS::SFSObj);
    EXPECT_EQ(MyInfo::username, "");
    EXPECT_EQ(MyInfo::myBalance, 10000);
    EXPECT_FALSE(MyInfo::userData);
    // The handle sub is still in scope, so the subscription was dropped by the change of engine
    // and not by the handle's end.
    EXPECT_EQ(SFS::ConnectionToServerLost.subscriberCount(), 0u);
}

} // namespace
} // namespace client
