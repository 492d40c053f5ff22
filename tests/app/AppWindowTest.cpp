#include "App.h"
#include "FrontEnd.h"
#include "PixelProbe.h"
#include "engine/core/SceneManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace app {
namespace {

// The real window: needs a display (scripts/test.sh starts Xvfb when there is none).
TEST(AppWindowTest, WindowOpensDrawsTheSplashAndTakesAScreenshot) {
    const std::string dir = test::TempFolder("window");
    AppOptions options;
    options.dataDir = dir + "/data";
    options.configDir = dir + "/config";
#ifdef __SANITIZE_ADDRESS__
    // SDL loads the X11 libraries when video starts and unloads them when it stops, and the
    // leak checker cannot name what they keep; the sanitizer build keeps video up to the end.
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoKept;
#endif
    App app(options);
    std::string error;
    if (!app.Start(error)) {
        if (error.find("display") != std::string::npos || error.find("window") != std::string::npos)
            GTEST_SKIP() << "no display to open a window on: " << error;
        FAIL() << error;
    }
    ASSERT_NE(app.frontEnd().window(), nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(app.Frame());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Splash");
    app.CaptureNextFrame(dir + "/window.png");
    ASSERT_TRUE(app.Frame());
    const Pixmap shot = test::ReadPng(dir + "/window.png");
    ASSERT_GT(shot.width(), 0);
    EXPECT_GT(test::ShareOfColour(shot, 0, 0, 120, 60, Rgba::Hex(0x0B3D2E)), 0.99);
    // The emblem's orange petals sit in the middle, above the title.
    EXPECT_GT(test::ShareOfColour(shot, shot.width() / 2 - 60, shot.height() / 2 - 130, 120, 120,
                                  Rgba::Hex(0xF07F13), 40),
              0.1);
}

} // namespace
} // namespace app
