#include "client/services/Screenshot.h"

#include "client/services/ScreenshotNames.h"
#include "client/ui/Toast.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/TestScreenCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace client {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotNamesTest, NamesTheCaptureByTheLocalTimeToTheMillisecond) {
    struct Case {
        engine::DateTime at;
        std::string name;
    };
    for (const Case& c :
         std::vector<Case>{{{2024, 3, 5, 9, 7, 3, 45}, "/Marigolds_2024030509070345.png"},
                           {{2024, 3, 5, 9, 7, 3, 7}, "/Marigolds_2024030509070307.png"},
                           {{1999, 12, 31, 23, 59, 59, 123}, "/Marigolds_19991231235959123.png"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenshotNames::FileName("Marigolds_", c.at), c.name);
    }
}

TEST(ScreenshotNamesTest, SaveFolderIsTheSharedStorageBeforeTheAndroidPart) {
    struct Case {
        std::string dataPath;
        std::string saveFolder;
    };
    for (const Case& c : std::vector<Case>{
             {"/storage/emulated/0/Android/data/com.x/files", "/storage/emulated/0/Marigolds"},
             {"/data/user/0/x/files", "/Marigolds"},
             {"/mnt/sdcard/android_files/x", "/mnt/sdcard/Marigolds"},
             {"Android/data/x", "Marigolds"},
             {"relative/data", "relative/Marigolds"}}) {
        SCOPED_TRACE(c.dataPath);
        EXPECT_EQ(ScreenshotNames::SaveLocation(c.dataPath), c.saveFolder);
    }
}

class ScreenshotTest : public engine::EngineFixture {
protected:
    ScreenshotTest() {
        const char* old = std::getenv("XDG_PICTURES_DIR");
        oldPictures_ = old ? old : "";
        hadPictures_ = old != nullptr;
        pictures_ = (tempDir() / "Pictures").string();
        setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
    }
    engine::TestScreenCapture& capture() {
        return static_cast<engine::TestScreenCapture&>(*engine::ScreenCapture::current());
    }
    ~ScreenshotTest() override {
        if (hadPictures_)
            setenv("XDG_PICTURES_DIR", oldPictures_.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }

    std::string pictures_;
    std::string oldPictures_;
    bool hadPictures_ = false;
};

TEST_F(ScreenshotTest, ACaptureLandsInTheSaveFolderOnceTheRendererHasWrittenIt) {
    engine().virtualClock().SetNow({2024, 3, 5, 9, 7, 3, 45});
    Screenshot::Take();
    std::string captured =
        engine::Application::persistentDataPath() + "/Marigolds_2024030509070345.png";
    ASSERT_EQ(capture().requested, std::vector<std::string>{captured});
    EXPECT_TRUE(Logged("File not there(" + captured + ") yet"));

    StepFrames(1);
    ASSERT_EQ(capture().written, std::vector<std::string>{captured});
    AdvanceSeconds(1.05);

    std::string saved = pictures_ + "/Marigolds/Marigolds_2024030509070345.png";
    EXPECT_EQ(Screenshot::saveLocation(), pictures_ + "/Marigolds");
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(captured));
    EXPECT_TRUE(Logged("Directory '" + pictures_ + "/Marigolds' not found, attempting to create."));
    EXPECT_TRUE(Logged("Moving File: "));
}

TEST_F(ScreenshotTest, TheSaveSaysWhereTheFileWentAndAFailureSaysItInPlainWords) {
    // The app's --data-dir puts screenshots under that folder.
    Screenshot::saveFolder = (tempDir() / "data-dir" / "Screenshots").string();
    engine().virtualClock().SetNow({2024, 3, 5, 9, 7, 3, 45});
    Screenshot::Take();
    StepFrames(1);
    AdvanceSeconds(1.05);
    const std::string saved = Screenshot::saveFolder + "/Marigolds_2024030509070345.png";
    EXPECT_TRUE(fs::exists(saved));
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), "Screenshot saved to " + saved);

    // A save folder that cannot be made: a file stands where its parent should be.
    Toast::msgs.clear();
    std::ofstream(tempDir() / "blocker") << "x";
    Screenshot::saveFolder = (tempDir() / "blocker" / "Screenshots").string();
    engine().virtualClock().SetNow({2024, 3, 5, 9, 7, 4, 0});
    Screenshot::Take();
    StepFrames(1);
    AdvanceSeconds(1.05);
    ASSERT_EQ(Toast::msgs.size(), 1u);
    EXPECT_EQ(Toast::msgs.front(), "The screenshot could not be saved.");
    EXPECT_TRUE(Logged("Cannot create " + Screenshot::saveFolder));
}

TEST_F(ScreenshotTest, AScreenWithTheComponentCapturesOneSecondAfterItBecomesActive) {
    engine::GameObject::Create("Screen")->AddComponent<Screenshot>();
    AdvanceSeconds(0.9);
    EXPECT_TRUE(capture().requested.empty());
    AdvanceSeconds(0.2);
    EXPECT_EQ(capture().requested.size(), 1u);
}

} // namespace
} // namespace client
