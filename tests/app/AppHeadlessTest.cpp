/*
 * Checks the app without a window by looking at the pixels of the pictures it writes. Some tests
 * drive an App in this process frame by frame and read its captures; the others start the built
 * executable with RunMarigolds and judge its exit code and printed text. Options gives each test
 * its folders, and ExpectLoginScreen is shared, so the Login screen is held to the same measures
 * both ways.
 */
#include "App.h"
#include "PixelProbe.h"
#include "client/scenes/SceneBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/AudioClipLibrary.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Sprites.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

// POSIX has the program declare this itself; RunMarigolds hands it on, so the child gets the
// test's environment.
extern char** environ;

namespace app {
namespace {

constexpr Rgba kFelt = Rgba::Hex(0x0B3D2E);
constexpr Rgba kPaper = Rgba::Hex(0xF5F0E6);
constexpr Rgba kRed = Rgba::Hex(0xC8102E);
constexpr Rgba kMarigold = Rgba::Hex(0xFBA92B);

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().name();
}

// The "Login" screen on the 1280 x 720 reference screen: the name over the felt, the sign-in
// card on the left and the sign-up card on the right.
void ExpectLoginScreen(const Pixmap& shot) {
    // A wrong size ends this helper at once, as the boxes below are in pixels of the expected
    // screen. The test that called it goes on.
    ASSERT_EQ(shot.width(), App::kWidth);
    ASSERT_EQ(shot.height(), App::kHeight);
    EXPECT_GT(test::ShareOfColour(shot, 0, 0, 40, 90, kFelt), 0.99);
    // The gap between the cards: x from 615 to 665, which is 25 pixels to each side of the middle
    // at 640.
    EXPECT_GT(test::ShareOfColour(shot, 615, 100, 50, 580, kFelt), 0.99);
    EXPECT_GT(test::ShareOfColour(shot, 55, 400, 40, 50, kPaper), 0.99);
    EXPECT_GT(test::ShareOfColour(shot, 1185, 400, 40, 50, kPaper), 0.99);
    // Letters fill part of their box. Under 0.15 the name is missing or misplaced, and over 0.8
    // the box is a solid block and not text.
    const double name = test::ShareOfColour(shot, 510, 20, 260, 45, kMarigold, 30);
    EXPECT_GT(name, 0.15);
    EXPECT_LT(name, 0.8);
    const double title = test::ShareOfColour(shot, 265, 125, 130, 40, kRed, 30);
    EXPECT_GT(title, 0.15);
    EXPECT_LT(title, 0.8);
    EXPECT_GT(test::ShareOfColour(shot, 110, 470, 100, 40, kRed), 0.99) << "the sign-in button";
}

class AppHeadlessTest : public ::testing::Test {
protected:
    // Also sets folder_, so a test has to call it before it builds a path from folder_.
    AppOptions Options(const std::string& name) {
        const std::string dir = test::TempFolder(name);
        AppOptions options;
        options.headless = true;
        options.dataDir = dir + "/data";
        options.configDir = dir + "/config";
        folder_ = dir;
        return options;
    }
    std::string folder_;
};

TEST_F(AppHeadlessTest, SplashStaysTwoSecondsThenLoginIsLoadedAndDrawn) {
    App app(Options("splash"));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(ActiveScene(), "Splash");
    // Ends on the first frame at or past 1.95, just short of the two seconds, so the check after
    // it would catch a splash that leaves early.
    while (engine::Time::time() < 1.95)
        ASSERT_TRUE(app.Frame());
    EXPECT_EQ(ActiveScene(), "Splash");
    // The capture is taken by the next Frame, so the file can be read only after that call.
    app.CaptureNextFrame(folder_ + "/splash.png");
    ASSERT_TRUE(app.Frame());
    const Pixmap splash = test::ReadPng(folder_ + "/splash.png");
    EXPECT_GT(test::ShareOfColour(splash, 0, 0, 200, 80, kFelt), 0.99);
    // ExpectLoginScreen wants this same box full of the card's colour, so a share of exactly zero
    // shows that the Login screen is not drawn yet.
    EXPECT_EQ(test::ShareOfColour(splash, 55, 400, 40, 50, kPaper), 0.0);
    // The asynchronous load lands a frame or two after the wait ends.
    while (engine::Time::time() < 2.1)
        ASSERT_TRUE(app.Frame());
    EXPECT_EQ(ActiveScene(), "Login");
    app.CaptureNextFrame(folder_ + "/login.png");
    ASSERT_TRUE(app.Frame());
    ExpectLoginScreen(test::ReadPng(folder_ + "/login.png"));
}

TEST_F(AppHeadlessTest, ClientCodeFindsTheAssetsShowsNewPicturesAndTakesScreenshots) {
    App app(Options("runtime"));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_TRUE(engine::Sprites::Find("card_14_1"));
    EXPECT_TRUE(engine::AudioClipLibrary::Find("BtnClick"));
    EXPECT_NEAR(engine::AudioClipLibrary::Find("music")->length(), 8.0, 1e-6);

    // Registers a 2 x 2 picture of one colour: 4 pixels of 4 bytes make 16. Filling with 255 first
    // leaves the fourth byte of each pixel, the alpha, opaque, since the loop writes just the
    // other three. For 0x0000FF they become 0, 0 and 255.
    auto show = [](std::uint32_t rgb) {
        auto texture = std::make_shared<engine::Texture2D>();
        texture->width = texture->height = 2;
        texture->rgba.assign(16, 255);
        for (std::size_t i = 0; i < 16; i += 4) {
            texture->rgba[i] = std::uint8_t(rgb >> 16);
            texture->rgba[i + 1] = std::uint8_t(rgb >> 8);
            texture->rgba[i + 2] = std::uint8_t(rgb);
        }
        ASSERT_TRUE(engine::Sprites::Register("test/picture", texture));
    };
    // The scene names this picture, so it is registered before the scene loads.
    show(0xFF0000);
    engine::SceneManager::Register("Picture", [] {
        client::SceneBuilder::Background(client::SceneBuilder::Canvas("Canvas"),
                                         engine::Color::white(), "test/picture");
    });
    engine::SceneManager::LoadScene("Picture");
    ASSERT_NE(engine::ScreenCapture::current(), nullptr);
    const std::string shot = engine::Application::persistentDataPath() + "/shot.png";
    // The scene is loaded once, so the blue pass succeeds only if the picture already on screen
    // changes. Both passes write the same file, so a screenshot left from the red pass would fail
    // the blue one.
    for (std::uint32_t rgb : {0xFF0000u, 0x0000FFu}) {
        SCOPED_TRACE(rgb);
        // A picture registered again under the same name replaces the one drawn.
        show(rgb);
        // A bare file name lands in the persistent data folder, where `shot` points.
        engine::ScreenCapture::current()->CaptureScreenshot("shot.png");
        ASSERT_TRUE(app.Frame());
        EXPECT_GT(test::ShareOfColour(test::ReadPng(shot), 0, 0, App::kWidth, App::kHeight,
                                      Rgba::Hex(rgb)),
                  0.99);
    }
}

// Runs the real executable with a time bound; returns its exit code and what it printed.
int RunMarigolds(const std::vector<std::string>& args, std::string& output,
                 const std::string& folder) {
    std::vector<std::string> argv{MARIGOLDS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    // posix_spawn wants writable pointers ended by a null. They point into the strings of `argv`,
    // which must not change from here until the spawn.
    std::vector<char*> raw;
    for (auto& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    const std::string log = folder + "/output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: standard output goes to the file first, then standard error is made a
    // copy of it. The other way round, errors would go to the test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can watch the
    // deadline between its 20 ms sleeps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay as a zombie until the tests
            // end.
            waitpid(pid, &status, 0);
            output = "timed out";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    // A child ended by a signal has no exit code and gives -1, as do a failed spawn and a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Three seconds outlast the two-second splash, so the picture has to show Login.
TEST_F(AppHeadlessTest, ExecutableWritesAScreenshotOfLoginAfterTheSplash) {
    const AppOptions o = Options("process");
    const std::string shot = folder_ + "/shot.png";
    std::string output;
    ASSERT_EQ(RunMarigolds({"--headless", "--seconds", "3", "--screenshot", shot, "--data-dir",
                            o.dataDir, "--config-dir", o.configDir},
                           output, folder_),
              0)
        << output;
    ExpectLoginScreen(test::ReadPng(shot));
}

// The folder `missing` is not created, so the picture has nowhere to go. The run must then end
// with 1 and say why.
TEST_F(AppHeadlessTest, ExecutableReportsAScreenshotItCannotWrite) {
    const AppOptions o = Options("badshot");
    std::string output;
    EXPECT_EQ(
        RunMarigolds({"--headless", "--seconds", "0.1", "--screenshot", folder_ + "/missing/x.png",
                      "--data-dir", o.dataDir, "--config-dir", o.configDir},
                     output, folder_),
        1);
    EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
}

TEST_F(AppHeadlessTest, ExecutableSaysWhatIsWrongWithItsStartInOneSentence) {
    const AppOptions o = Options("badstart");
    // A plain file where a folder is needed makes creating anything below it fail, whatever the
    // user's rights. The temporary stream closes at the end of this statement, so the file is
    // there before the first run.
    std::ofstream(folder_ + "/file") << "not a folder";
    struct Row {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // Exit code 1 goes with a start that failed and 2 with a bad command line. The folder messages
    // are matched up to their last colon, leaving out the reason that follows.
    const Row rows[] = {
        {"a data folder that cannot be created",
         {"--headless", "--seconds", "0.1", "--data-dir", folder_ + "/file/data", "--config-dir",
          o.configDir},
         1,
         "marigolds: the data folder " + folder_ + "/file/data cannot be created: "},
        {"a settings folder that cannot be created",
         {"--headless", "--seconds", "0.1", "--data-dir", o.dataDir, "--config-dir",
          folder_ + "/file/config"},
         1,
         "marigolds: the settings folder " + folder_ + "/file/config cannot be created: "},
        {"a bad option", {"--port", "70000"}, 2, "marigolds: --port is not an option"},
        {"a bad value",
         {"--server", "localhost:70000"},
         2,
         "marigolds: --server must be HOST:PORT with a port between 1 and 65535"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string output;
        EXPECT_EQ(RunMarigolds(row.args, output, folder_), row.exitCode) << output;
        EXPECT_NE(output.find(row.says), std::string::npos) << output;
        EXPECT_EQ(output.find("port 0"), std::string::npos) << output;
        // RunMarigolds gathers both output streams, so a second line on either one fails this.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
}

} // namespace
} // namespace app
