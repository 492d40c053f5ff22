/*
 * Checks the lobby's test sign-in, its quit path and its retry button on a lobby made by
 * BuildLobby. The first test skips LoginAs because the path it covers acts only while there is no
 * connection; the other two sign in first because they are about ending or losing one. Effects
 * that depend on the server are awaited, the others are checked right after the call.
 */
#include "LobbyFixture.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

namespace client {
namespace {

// The lobby's developer test path, quit, and the retry it hands to the scene's ConnectionRetry.
class LobbyControlsTest : public LobbyFixture {};

TEST_F(LobbyControlsTest, TheTestPathSignsTheTypedNameIntoTheTestZoneOnlyWhenNotConnected) {
    Rig rig = BuildLobby();
    auto* name = engine::GameObject::Create("TestName")->AddComponent<engine::InputField>();
    rig.lobby->usernameText = name;
    name->text("dev1");
    rig.lobby->OnTesting();
    EXPECT_EQ(MyInfo::username, "dev1");
    // The name is stored at once, but the login has to travel to the server and back.
    ASSERT_TRUE(WaitUntil([] { return SFS::loggedIn(); }));
    EXPECT_EQ(SFS::currentZone(), "CorvaneZone");
    EXPECT_EQ(SFS::loggedInUsername(), "dev1");

    name->text("dev2");
    rig.lobby->OnTesting();
    EXPECT_EQ(MyInfo::username, "dev1") << "already connected: nothing happens";
}

TEST_F(LobbyControlsTest, QuitEndsTheAppAndTheLobbyDisconnectsOnTheWayOut) {
    LoginAs("ravi");
    Rig rig = BuildLobby();
    rig.lobby->onQuit();
    EXPECT_TRUE(engine::Application::quitRequested());
    // onQuit only records the request; the disconnect is checked after the engine has been shut
    // down.
    ShutdownEngine();
    EXPECT_TRUE(Logged("Application Quit"));
    EXPECT_FALSE(SFS::connected());
}

TEST_F(LobbyControlsTest, RetryIsTheScenesConnectionRetry) {
    LoginAs("ravi");
    Rig rig = BuildLobby();
    auto* retry = rig.lobby->gameObject()->AddComponent<ConnectionRetry>();
    engine::GameObject* popup = engine::GameObject::Create("RetryPopup");
    // Hidden at first, so its appearance below can be put down to the lost connection.
    popup->SetActive(false);
    retry->retryPopup = popup;
    rig.lobby->connectionRetry = retry;
    SFS::Disconnect();
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    rig.lobby->OnRetryClick();
    EXPECT_FALSE(popup->activeSelf()) << "the retry is under way";
}

} // namespace
} // namespace client
