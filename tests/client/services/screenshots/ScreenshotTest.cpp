#include "client/services/Screenshot.h"

#include "client/services/ScreenshotCapture.h"
#include "client/services/ScreenshotNames.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"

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

// Writes the capture only when told, like a renderer that finishes the frame later.
class HeldCapture : public ScreenshotCapture {
public:
    void CaptureScreenshot(const std::string& fileName) override { pending.push_back(fileName); }
    void Flush() {
        for (const std::string& name : pending)
            std::ofstream(engine::Application::persistentDataPath() + "/" + name) << "png";
        pending.clear();
    }
    std::vector<std::string> pending;
};

class ScreenshotTest : public engine::EngineFixture {
protected:
    ScreenshotTest() {
        const char* old = std::getenv("XDG_PICTURES_DIR");
        oldPictures_ = old ? old : "";
        hadPictures_ = old != nullptr;
        pictures_ = (tempDir() / "Pictures").string();
        setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
        ScreenshotCapture::Set(capture_);
    }
    ~ScreenshotTest() override {
        if (hadPictures_)
            setenv("XDG_PICTURES_DIR", oldPictures_.c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }

    std::shared_ptr<HeldCapture> capture_ = std::make_shared<HeldCapture>();
    std::string pictures_;
    std::string oldPictures_;
    bool hadPictures_ = false;
};

TEST_F(ScreenshotTest, ACaptureLandsInTheSaveFolderOnceTheRendererHasWrittenIt) {
    engine().virtualClock().SetNow({2024, 3, 5, 9, 7, 3, 45});
    Screenshot::Take();
    ASSERT_EQ(capture_->pending, std::vector<std::string>{"Marigolds_2024030509070345.png"});
    EXPECT_TRUE(Logged("File not there("));

    capture_->Flush();
    AdvanceSeconds(1.05);

    std::string saved = pictures_ + "/Marigolds/Marigolds_2024030509070345.png";
    EXPECT_EQ(Screenshot::saveLocation(), pictures_ + "/Marigolds");
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(
        fs::exists(engine::Application::persistentDataPath() + "/Marigolds_2024030509070345.png"));
    EXPECT_TRUE(Logged("Directory '" + pictures_ + "/Marigolds' not found, attempting to create."));
    EXPECT_TRUE(Logged("Moving File: "));
}

TEST_F(ScreenshotTest, AScreenWithTheComponentCapturesOneSecondAfterItBecomesActive) {
    engine::GameObject::Create("Screen")->AddComponent<Screenshot>();
    AdvanceSeconds(0.9);
    EXPECT_TRUE(capture_->pending.empty());
    AdvanceSeconds(0.2);
    EXPECT_EQ(capture_->pending.size(), 1u);
}

} // namespace
} // namespace client
