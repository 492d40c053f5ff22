#include "App.h"
#include "PixelProbe.h"
#include "SdlEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"

#include <chrono>
#include <gtest/gtest.h>

namespace app {
namespace {

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().name();
}

// Presses at the middle of a scene object, as a player's click arrives from the window system.
void PushClickOn(const char* path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    ASSERT_NE(object, nullptr) << path;
    test::PushClickOn(*object);
}

// Runs frames until `done` holds, at most `seconds` of wall time (the server answers in its
// own time).
bool FramesUntil(App& app, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline || !app.Frame())
            return false;
    }
    return true;
}

// The whole way on one machine: the embedded server starts with the app, a new player signs up
// on the Login screen by pointer and keyboard, and lands in the lobby.
TEST(AppEndToEndTest, NewPlayerSignsUpOnTheEmbeddedServerAndReachesTheLobby) {
    const std::string dir = test::TempFolder("endtoend");
    AppOptions options;
    options.headless = true;
    options.dataDir = dir + "/data";
    options.configDir = dir + "/config";
    App app(options);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    ASSERT_FALSE(app.serverAddress().empty()) << "the embedded server did not start";
    // The splash's wait is covered elsewhere; here the app goes to the Login screen at once.
    engine::SceneManager::LoadScene("Login");
    ASSERT_TRUE(app.Frame());

    const struct {
        const char* field;
        const char* text;
    } form[] = {{"Canvas/SignUpPanel/Username", "ravi2026"},
                {"Canvas/SignUpPanel/Password", "Marigold7x"},
                {"Canvas/SignUpPanel/Email", "ravi@example.com"},
                {"Canvas/SignUpPanel/Phone", "9876543210"}};
    for (const auto& entry : form) {
        PushClickOn(entry.field);
        test::PushText(entry.text);
        ASSERT_TRUE(app.Frame());
        auto* field = engine::GameObject::Find(entry.field)->GetComponent<engine::InputField>();
        EXPECT_EQ(field->text(), entry.text);
    }
    PushClickOn("Canvas/SignUpPanel/SignUpButton");
    EXPECT_TRUE(FramesUntil(
        app, [] { return ActiveScene() == "Lobby"; }, 30))
        << "still in " << ActiveScene();
}

} // namespace
} // namespace app
