/*
 * Drives the built lobby screen through losing the game server and getting it back. Each test logs
 * in, builds the scene, stops the server and waits for the pop-up, then clicks Retry under
 * different conditions. Two clocks matter: WaitUntil lets network answers in without moving game
 * time, while AdvanceSeconds moves the game time that the reconnect delay and the signal probe run
 * on. A successful retry therefore takes a wait for the old SFS object to go, one second of game
 * time, and a wait for the login.
 */
#include "HealthFixture.h"
#include "client/scenes/lobby/LobbyScene.h"
#include "client/services/Localization.h"
#include "client/session/ConnectionProbe.h"
#include "client/session/NetworkStrengthIndicator.h"
#include "client/session/SFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AudioClipLibrary.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingAudioOutput.h"
#include "engine/ui/Label.h"

namespace client {
namespace {

// The app's lobby screen: signal bars while connected, the retry pop-up when the game server
// goes away, and Retry bringing the player back once it is up again.
class LobbyHealthTest : public HealthFixture {};

TEST_F(LobbyHealthTest, ShowsTheSignalAndComesBackAfterAServerRestart) {
    // The recording output stands in for the speakers and notes each play, which lets the test
    // count the button's click.
    auto speakers = std::make_shared<engine::RecordingAudioOutput>(
        [] { return engine::Time::realtimeSinceStartup(); });
    engine::Device::SetAudio(speakers);
    engine::AudioClipLibrary::Register(
        "BtnClick",
        std::make_shared<const engine::AudioClip>("click", 1000, 1, std::vector<float>(100, 0.1f)));
    LoginAs("meera");
    lobby::LobbyScene::Build();
    auto* signal = engine::GameObject::Find("Signal")->GetComponent<NetworkStrengthIndicator>();
    ASSERT_NE(signal, nullptr);
    // A filled lastPingTime means the first probe has been answered; before that the level says
    // nothing about the connection.
    ASSERT_TRUE(WaitUntil([&] { return !signal->lastPingTime.empty(); }));
    EXPECT_EQ(signal->ci, 0);
    engine::GameObject* popup = engine::GameObject::Find("Canvas")->FindChild("RetryPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());

    StopGameServer();
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    StartGameServer();
    ASSERT_TRUE(Click(popup->FindChild("RetryButton")));
    EXPECT_FALSE(popup->activeSelf());
    // Exactly one play is expected, so a click handled twice would fail too.
    ASSERT_EQ(speakers->plays().size(), 1u) << "the button clicks";
    EXPECT_EQ(speakers->plays()[0].clip, "click");
    // The old session object disappears once the probe has succeeded. The reconnect follows a
    // second of game time later, and as waits do not move that clock, the test has to advance it
    // before waiting for the login.
    ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("SFS") == nullptr; }));
    AdvanceSeconds(1.0);
    ASSERT_TRUE(WaitUntil([] { return SFS::loggedIn(); }));
    EXPECT_EQ(SFS::currentZone(), "cardroomZone");
    EXPECT_EQ(SFS::loggedInUsername(), "meera");
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(LobbyHealthTest, TheRetryPopupSaysWhatHappenedAndWhyARetryFailedAndAlwaysOffersRetry) {
    const auto text = [](engine::GameObject* object) {
        return object->FindChild("Message")->GetComponent<engine::Label>()->text;
    };
    // The whole sequence runs once per language. Expected texts are looked up under the language
    // just set, so a label that stayed in another language would not match.
    for (const char* language : {"En-IN", "Hi-IN"}) {
        SCOPED_TRACE(language);
        Localization::SetCurrentLanguage(language);
        LoginAs("neha");
        lobby::LobbyScene::Build();
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* popup = canvas->FindChild("RetryPopup");
        engine::GameObject* progress = canvas->FindChild("RetryProgress");
        ASSERT_NE(progress, nullptr);

        StopGameServer();
        ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
        EXPECT_EQ(text(popup), Localization::GetString("retry_lost"));
        EXPECT_TRUE(popup->FindChild("RetryButton")->activeInHierarchy());

        // No web: the probe fails, and the pop-up comes back saying so, Retry with it.
        StopHttp();
        // Retry swaps the pop-up for the progress panel at once, before any answer can arrive; the
        // failed probe swaps them back with a new message.
        ASSERT_TRUE(Click(popup->FindChild("RetryButton")));
        EXPECT_TRUE(progress->activeSelf()) << "a retry is under way";
        EXPECT_EQ(text(progress), Localization::GetString("retry_trying"));
        ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
        EXPECT_FALSE(progress->activeSelf());
        EXPECT_EQ(text(popup), Localization::GetString("retry_probe_failed"));
        EXPECT_TRUE(popup->FindChild("RetryButton")->activeInHierarchy());

        // The web answers but nothing takes connections on the game port.
        StartGameServer();
        const int port = SFS::configuration.serverPort;
        // Port 1 is used as one where no game server listens, so the probe succeeds and the
        // connection after it fails. The real port is kept in `port` for the last retry.
        SFS::configuration.serverPort = 1;
        ASSERT_TRUE(Click(popup->FindChild("RetryButton")));
        // The host is destroyed here as well, because the probe passed; the failure shows only
        // after the one-second delay, when the client tries to connect.
        ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("SFS") == nullptr; }));
        AdvanceSeconds(1.0);
        ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
        EXPECT_EQ(text(popup), Localization::GetString("retry_connect_failed"));

        // Both back: the retry ends with the player in again and nothing in the way.
        SFS::configuration.serverPort = port;
        ASSERT_TRUE(Click(popup->FindChild("RetryButton")));
        ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("SFS") == nullptr; }));
        AdvanceSeconds(1.0);
        ASSERT_TRUE(WaitUntil([] { return SFS::loggedIn(); }));
        // The progress panel may close some frames after the login, so it gets a wait of its own.
        ASSERT_TRUE(WaitUntil([&] { return !progress->activeSelf(); }));
        EXPECT_FALSE(popup->activeSelf());
        // The session and the screen are taken down and a frame is stepped, so that in the next
        // pass the lookup of "Canvas" by name meets the newly built lobby and not this one.
        SFS::Disconnect();
        engine::Destroy(canvas);
        StepFrames(1);
    }
}

// As with --server HOST:PORT, the client knows nothing of the web side until the handshake
// says where it is: here on a free port, never the default one.
TEST_F(LobbyHealthTest, ARetryFindsAServerWhoseWebSideIsOnAnotherPort) {
    // Clears the port which the fixture's constructor had set, leaving the client without
    // knowledge of the web side.
    SFS::configuration.webPort = 0;
    const std::string probe = live().HttpUrl(ConnectionProbe::kProbePath);
    // If the live server happened to use the default port, the fallback address would work and the
    // test would prove nothing.
    ASSERT_NE(live().http().port(), SFSConfig::kDefaultWebPort);
    EXPECT_EQ(ConnectionProbe::address(), "http://127.0.0.1:9934/probe") << "before the handshake";

    LoginAs("meera");
    // Logging in has replaced the default port with the one the server announced, for the probe
    // and the languages address alike.
    EXPECT_EQ(ConnectionProbe::address(), probe);
    EXPECT_EQ(ConnectionProbe::languagesAddress(), live().HttpUrl(ConnectionProbe::kLanguagesPath));
    lobby::LobbyScene::Build();
    auto* signal = engine::GameObject::Find("Signal")->GetComponent<NetworkStrengthIndicator>();
    ASSERT_TRUE(WaitUntil([&] { return !signal->lastPingTime.empty(); }));
    // A failed probe also fills lastPingTime, with "Error", so a non-empty value alone would not
    // show that the address works.
    EXPECT_NE(signal->lastPingTime, "Error") << "the signal bars show a level while connected";
    EXPECT_EQ(signal->ci, 0);

    engine::GameObject* popup = engine::GameObject::Find("Canvas")->FindChild("RetryPopup");
    StopGameServer();
    ASSERT_TRUE(WaitUntil([&] { return popup->activeSelf(); }));
    StartGameServer();
    ASSERT_TRUE(Click(popup->FindChild("RetryButton")));
    ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("SFS") == nullptr; }))
        << "the probe at the announced port answers";
    AdvanceSeconds(1.0);
    ASSERT_TRUE(WaitUntil([] { return SFS::loggedIn(); }));
    EXPECT_FALSE(popup->activeSelf());
    // The announced port has to survive the destruction of the old session object, or the next
    // probe would go to the default one.
    EXPECT_EQ(ConnectionProbe::address(), probe);

    // Emptied so that the wait below can end only on a new probe and not on a result from before
    // the restart; five seconds of game time bring the next one.
    signal->lastPingTime.clear();
    AdvanceSeconds(5.0);
    ASSERT_TRUE(WaitUntil([&] { return !signal->lastPingTime.empty(); }));
    EXPECT_NE(signal->lastPingTime, "Error") << "and again once back";
}

} // namespace
} // namespace client
