/*
 * Covers the retry pop-up of a table screen, from the loss of the server to the return to the
 * table or the message that it is gone. The fixture builds a small screen by hand, LoseTheServer
 * brings it to the state where the pop-up shows, and RetryWithTheServerBack takes it through a
 * successful retry. Tests differ in what they restore in between: the HTTP side, the game server,
 * the room or none of them. As network waits do not move game time, delays pass only where a test
 * advances them.
 */
#include "HealthFixture.h"
#include "client/services/Localization.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/DisconnectionHandler.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "realtime/Room.h"
#include "server/core/User.h"
#include "server/core/World.h"
#include "support/SignInRequests.h"

namespace client {
namespace {

// A table view's retry pop-up over a game server that goes away and comes back.
class RetryTest : public HealthFixture {
protected:
    // The pop-up and the warning panel start hidden, so finding either one active later means the
    // code under test showed it. `retry` and the disconnection handler sit on the same screen
    // object, and the room name must match the table the tests create.
    RetryTest() {
        auto* screen = engine::GameObject::Create("Table");
        popup = engine::GameObject::Create("retryPopup", screen);
        popup->SetActive(false);
        retry = screen->AddComponent<ConnectionRetry>();
        retry->retryPopup = popup;
        retry->rejoin = ConnectionRetry::Rejoin::TableRoom;
        retry->roomName = "Table1";
        screen->AddComponent<DisconnectionHandler>();
        auto* warning = engine::GameObject::Create("Warning");
        auto* box = warning->AddComponent<Warning>();
        box->obj = engine::GameObject::Create("panel", warning);
        box->obj->SetActive(false);
        box->messageText =
            engine::GameObject::Create("text", box->obj.get())->AddComponent<engine::Label>();
        warningBox = box;
    }

    // Signs in, joins the table, then the server goes away under the running client.
    void LoseTheServer() {
        CreateRoom("cardroomZone", "Table1");
        LoginAs("asha");
        bool joined = false;
        SFS::JoinRoom("Table1", [&](RoomPtr) { joined = true; });
        ASSERT_TRUE(WaitUntil([&] { return joined; }));
        StopGameServer();
        // Stopping the server is the only trigger; the pop-up has to appear without any call from
        // the test.
        ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }))
            << "ConnectionToServerLost shows the retry pop-up";
        EXPECT_FALSE(SFS::connected());
        EXPECT_TRUE(Logged("DisconnectionHandler: not connected"));
    }

    // Retry with the server back: the old host goes, and a second later the client reconnects.
    void RetryWithTheServerBack() {
        // Needs a running server and a session host that still exists. Callers that want the table
        // back must create it first, because a restarted server begins without it.
        engine::GameObject* oldHost = engine::GameObject::Find("SFS");
        ASSERT_NE(oldHost, nullptr);
        retry->OnRetryClick();
        ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("SFS") == nullptr; }))
            << "the probe answers and the session host is destroyed";
        // Covers the second between the end of the old host and the reconnect; without it the
        // login wait would run out.
        AdvanceSeconds(1.0);
        ASSERT_TRUE(WaitUntil([] { return SFS::loggedIn(); }));
        EXPECT_TRUE(Logged("connected"));
        EXPECT_EQ(SFS::currentZone(), "cardroomZone");
        EXPECT_EQ(SFS::loggedInUsername(), "asha");
    }

    // Registers the logged-in player's account; the session token is kept as the sign-in
    // screen keeps it.
    void SignUp() {
        // Must run while logged in, as the command goes over the current session. The stored token
        // is what a later login can present to be proved.
        std::optional<realtime::DataObject> answer;
        SFS::CallExtension("su", testing_support::SignUpParams("asha", "secret-1"),
                           [&](const realtime::DataObject& params, RoomPtr) { answer = params; });
        ASSERT_TRUE(WaitUntil([&] { return answer.has_value(); }));
        ASSERT_TRUE(answer->GetBool("s")) << answer->GetUtfString("m");
        MyInfo::sessionToken = answer->GetUtfString("tk");
    }

    bool Proved(const std::string& name) {
        bool proved = false;
        // Reads the server's own view of the user; an unknown name gives false.
        server().Run([&](server::World& world) {
            auto user = world.FindUser(name);
            proved = user && user->authenticated();
        });
        return proved;
    }

    engine::GameObject* popup = nullptr;
    ConnectionRetry* retry = nullptr;
    engine::Ref<Warning> warningBox;
};

TEST_F(RetryTest, RetryWithoutNetworkShowsThePopupAgainAndLeavesTheHostAlone) {
    LoseTheServer();
    StopHttp();
    // A Ref is kept so that destruction of the host would be noticed. With the probe failing, the
    // retry must end before it replaces the session.
    const engine::Ref<SFS> host = SFS::SFSObj;
    ASSERT_TRUE(host);
    retry->OnRetryClick();
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    EXPECT_TRUE(host) << "the session host is untouched";
    EXPECT_EQ(engine::GameObject::Find("SFS"), host->gameObject());
    EXPECT_FALSE(SFS::connected());
}

TEST_F(RetryTest, RetryAfterTheServerRestartsLogsInAndRejoinsTheTable) {
    LoseTheServer();
    StartGameServer();
    // The restarted world has no rooms from before, so the table has to be made again for the
    // rejoin to find it.
    CreateRoom("cardroomZone", "Table1");
    RetryWithTheServerBack();
    ASSERT_TRUE(WaitUntil([] { return SFS::currentRoom() != nullptr; }));
    EXPECT_EQ(SFS::currentRoom()->name(), "Table1");
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(RetryTest, TheRetrysLoginIsProvedByTheSessionTokenAfterTheRestart) {
    // The steps of LoseTheServer are written out here because the sign-up has to happen between
    // the login and the loss.
    CreateRoom("cardroomZone", "Table1");
    LoginAs("asha");
    SignUp();
    ASSERT_TRUE(Proved("asha"));
    bool joined = false;
    SFS::JoinRoom("Table1", [&](RoomPtr) { joined = true; });
    ASSERT_TRUE(WaitUntil([&] { return joined; }));
    StopGameServer();
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    StartGameServer();
    CreateRoom("cardroomZone", "Table1");
    // Checked before the retry, so that the proof found afterwards can only come from the new
    // login and not from a state the server carried over.
    EXPECT_FALSE(Proved("asha"));
    RetryWithTheServerBack();
    EXPECT_TRUE(Proved("asha")) << "the sessions outlive the restart in the server's database";
}

TEST_F(RetryTest, ATableThatIsGoneAfterTheRestartShowsGameOver) {
    // The table is deliberately not created again: login succeeds, the rejoin finds no room, and
    // the warning panel reports it.
    LoseTheServer();
    StartGameServer();
    RetryWithTheServerBack();
    ASSERT_TRUE(WaitUntil([&] { return warningBox->obj->activeSelf(); }));
    EXPECT_EQ(warningBox->messageText->text, ConnectionRetry::kGameOver);
}

// Nobody clicks: the pop-up tries again by itself after 1, 2, 4, ... s, at most 30 s apart, and
// says when; once the server is back it comes back to the table, and the next loss starts at
// 1 s again.
TEST_F(RetryTest, WhileThePopupShowsItTriesAgainByItselfAfterAGrowingDelay) {
    engine::Label* nextTry =
        engine::GameObject::Create("next", popup)->AddComponent<engine::Label>();
    retry->nextTryText = nextTry;
    LoseTheServer();
    // With HTTP down each automatic try fails at the probe, which brings the pop-up back with the
    // next delay.
    StopHttp();
    // The delay doubles from 1 to 16, and the next step, 32, is cut to 30. The second 30 shows
    // that it stays there.
    for (const double delay : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
        SCOPED_TRACE(delay);
        // Waiting for the pop-up steps frames of zero length, so the countdown is still whole when
        // it is compared with `delay`.
        ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
        ASSERT_EQ(retry->secondsToNextTry(), delay);
        EXPECT_EQ(nextTry->text,
                  Localization::GetString("retry_next", {std::to_string(static_cast<int>(delay))}));
        // Stops one second short of the try, where the text must read 1. For a delay of 1 this
        // advances nothing, and the text is the one just checked.
        AdvanceSeconds(delay - 1);
        EXPECT_TRUE(popup->activeSelf()) << "no try before its time";
        EXPECT_EQ(nextTry->text, Localization::GetString("retry_next", {"1"}));
        AdvanceSeconds(1);
        EXPECT_FALSE(popup->activeSelf()) << "the try is under way";
    }
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    EXPECT_EQ(retry->secondsToNextTry(), 30);
    StartGameServer();
    CreateRoom("cardroomZone", "Table1");
    // The pending try is the eighth and, like those before it, needs no click; this time the probe
    // finds the web side up.
    AdvanceSeconds(30);
    ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("SFS") == nullptr; }))
        << "the try by itself found the web and let the old session host go";
    AdvanceSeconds(1.0);
    ASSERT_TRUE(WaitUntil([] { return SFS::currentRoom() != nullptr; }));
    EXPECT_EQ(SFS::currentRoom()->name(), "Table1");
    EXPECT_FALSE(popup->activeSelf());
    // Zero means no try is pending, as expected once the pop-up is hidden.
    EXPECT_EQ(retry->secondsToNextTry(), 0);

    StopGameServer();
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    // A successful return resets the growth, so a new loss starts at 1 s and not at the 30 s
    // reached before.
    EXPECT_EQ(retry->secondsToNextTry(), 1);
}

} // namespace
} // namespace client
