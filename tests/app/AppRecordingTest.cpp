// `marigolds --record` and `--replay` as the program runs them: a sign-up on the embedded
// server, recorded, then the same steps in an app replaying the recording, with no server.
#include "App.h"
#include "PixelProbe.h"
#include "SdlEvents.h"
#include "client/recording/RecordingFile.h"
#include "client/recording/SecretMask.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <chrono>
#include <gtest/gtest.h>

namespace app {
namespace {

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().name();
}

// Runs frames until `done` holds, at most `seconds` of wall time.
bool FramesUntil(App& app, const std::function<bool()>& done, double seconds) {
    // The steady clock keeps the limit right even if the system time is set while the test runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the first frame, so one that already holds costs no frame.
    // The deadline is only looked at between frames, so a slow frame can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline || !app.Frame())
            return false;
    }
    return true;
}

// A new player's sign-up on the Login screen, by pointer and keyboard, into the lobby.
void SignUp(App& app) {
    engine::SceneManager::LoadScene("Login");
    // One frame runs with the new scene before its objects are looked up by path.
    ASSERT_TRUE(app.Frame());
    const std::pair<const char*, const char*> form[] = {
        {"Canvas/SignUpPanel/Username", "ravi2026"},
        {"Canvas/SignUpPanel/Password", "Marigold7x"},
        {"Canvas/SignUpPanel/Email", "ravi@example.com"},
        {"Canvas/SignUpPanel/Phone", "9876543210"}};
    for (const auto& [field, text] : form) {
        engine::GameObject* object = engine::GameObject::Find(field);
        ASSERT_NE(object, nullptr) << field;
        test::PushClickOn(*object);
        test::PushText(text);
        // Each field gets a frame of its own, so its click and its text are handled before the
        // next field is clicked.
        ASSERT_TRUE(app.Frame());
    }
    engine::GameObject* button = engine::GameObject::Find("Canvas/SignUpPanel/SignUpButton");
    ASSERT_NE(button, nullptr);
    test::PushClickOn(*button);
    // The lobby may take several frames to come, as the answer to the sign-up has to arrive first.
    // On failure the message names the scene the app stopped in.
    EXPECT_TRUE(FramesUntil(
        app, [] { return ActiveScene() == "Lobby"; }, 30))
        << "still in " << ActiveScene();
}

TEST(AppRecordingTest, ASignUpRecordedByTheAppReplaysWithNoServer) {
    const std::string dir = test::TempFolder("recording");
    const std::string file = dir + "/signup.recording";
    {
        // The inner block destroys the recording app before the file is read and before the second
        // app starts.
        AppOptions options;
        options.headless = true;
        options.dataDir = dir + "/data";
        options.configDir = dir + "/config";
        options.recordFile = file;
        App app(options);
        std::string error;
        ASSERT_TRUE(app.Start(error)) << error;
        SignUp(app);
    }
    const auto entries = client::recording::ReadRecording(file);
    ASSERT_TRUE(entries) << entries.error();
    // Stays false both when no sent "su" message is in the recording and when its password is not
    // masked, so the one check below covers both.
    bool signUpMasked = false;
    for (const auto& entry : *entries)
        if (entry.message.GetOr("c", "") == "su" &&
            entry.direction == client::recording::Direction::Sent)
            signUpMasked =
                entry.message.GetDataObject("p").GetUtfString("p") == client::recording::kMasked;
    EXPECT_TRUE(signUpMasked) << "the sign-up was recorded, its password masked";

    AppOptions options;
    options.headless = true;
    // New folders keep anything the first app stored out of the replay.
    options.dataDir = dir + "/replay-data";
    options.configDir = dir + "/replay-config";
    options.replayFile = file;
    App app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(app.serverAddress(), "replay of " + file);
    // The same steps with the same texts as in the recording; reaching the lobby here depends on
    // the replayed answers.
    SignUp(app);
}

} // namespace
} // namespace app
