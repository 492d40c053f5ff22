/*
 * Takes pixels through encoding and back, comparing what libpng decodes byte for byte, then
 * follows capture requests to files in the data folder. A request only waits at first; the file
 * appears when StepFrames runs a frame, so the tests look at the disk before and after that step.
 * The last tests cover failing requests and the loss of an installed capture on restart.
 */
#include "engine/core/Application.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/PngWriter.h"
#include "engine/ui/TestScreenCapture.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <iterator>
#include <optional>
#include <png.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class ScreenCaptureTest : public EngineFixture {};

// Red follows x, green follows y and alpha falls as x rises, so swapped channels, swapped axes or
// a lost alpha change the bytes. Pixel (3, 1) is 3, 1, 2, 252.
Texture2D Gradient(int width, int height) {
    Texture2D t{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.rgba.insert(t.rgba.end(),
                          {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                           static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)});
    return t;
}

// Decodes with libpng, as any viewer would.
std::optional<Texture2D> Decode(const std::vector<std::uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return std::nullopt;
    // Set after the header is read, since that read stores the file's own format here, and before
    // PNG_IMAGE_SIZE, which works from it.
    image.format = PNG_FORMAT_RGBA;
    Texture2D t{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    t.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, t.rgba.data(), 0, nullptr) == 0)
        return std::nullopt;
    return t;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// With a filter byte per row, the largest picture gives (200 * 4 + 1) * 100 = 80100 bytes, above
// the 65535 a stored block can hold.
TEST_F(ScreenCaptureTest, EncodedPicturesDecodeToTheSamePixels) {
    // 200 x 100 needs more than one stored block.
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {200, 100}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Texture2D picture = Gradient(w, h);
        const auto decoded = Decode(PngWriter::Encode(picture));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width, w);
        EXPECT_EQ(decoded->height, h);
        EXPECT_EQ(decoded->rgba, picture.rgba);
    }
    // Pixel data that falls short of the size encodes to nothing: 2 x 2 needs 16 bytes and has
    // none.
    EXPECT_TRUE(PngWriter::Encode(Texture2D{2, 2, {}}).empty());
}

TEST_F(ScreenCaptureTest, TheNextFrameIsWrittenIntoTheDataFolder) {
    ASSERT_EQ(ScreenCapture::current(), &screenCapture());
    screenCapture().picture = Gradient(5, 3);
    ScreenCapture::current()->CaptureScreenshot("Screenshot_1.png");
    ScreenCapture::current()->CaptureScreenshot("Screenshot_2.png");
    const std::string first = Application::persistentDataPath() + "/Screenshot_1.png";
    const std::string second = Application::persistentDataPath() + "/Screenshot_2.png";
    EXPECT_FALSE(std::filesystem::exists(first));

    StepFrames(1);
    EXPECT_THAT(screenCapture().written, ElementsAre(first, second));
    const auto decoded = Decode(ReadFile(first));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, screenCapture().picture.rgba);
    EXPECT_FALSE(std::filesystem::exists(first + ".part"));

    // The first frame used up both requests, so another frame writes nothing more.
    StepFrames(1);
    EXPECT_EQ(screenCapture().written.size(), 2u);
}

TEST_F(ScreenCaptureTest, FailuresAreLoggedAndNothingIsLeftBehind) {
    ScreenCapture::current()->CaptureScreenshot("");
    EXPECT_TRUE(Logged("Screen capture: no file name given"));
    ScreenCapture::current()->CaptureScreenshot("no-such-folder/shot.png");
    StepFrames(1);
    EXPECT_TRUE(screenCapture().written.empty());
    // Only the second request is listed: the empty name was turned away at the call.
    EXPECT_THAT(screenCapture().requested,
                ElementsAre(Application::persistentDataPath() + "/no-such-folder/shot.png"));
    EXPECT_TRUE(Logged("Screen capture failed: cannot write"));
}

TEST_F(ScreenCaptureTest, ANewEngineDropsTheInstalledCapture) {
    auto mine = std::make_shared<TestScreenCapture>();
    ScreenCapture::Set(mine);
    RestartEngine();
    // The test still holds mine, so a new capture cannot have been given the same address.
    EXPECT_NE(ScreenCapture::current(), mine.get());
}

} // namespace
