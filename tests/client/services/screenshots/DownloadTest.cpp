#include "client/services/Download.h"

#include "client/services/DataManager.h"
#include "client/services/DownloadCachePath.h"
#include "client/services/DownloadImage.h"
#include "client/services/DownloadPictureCodec.h"
#include "engine/core/Application.h"
#include "engine/core/BuildScope.h"
#include "engine/core/GameObject.h"
#include "engine/device/CurlWebService.h"
#include "engine/device/Device.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <sstream>
#include <stb_image_write.h>
#include <thread>

namespace client {
namespace {

namespace fs = std::filesystem;

engine::Texture2D Checker(int width, int height) {
    engine::Texture2D picture{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        picture.rgba.insert(picture.rgba.end(), {std::uint8_t(i * 40), 200, 10, 255});
    return picture;
}

// A picture server on a loopback port that counts what it serves.
class PictureServer {
public:
    PictureServer() {
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            if (request.path != "/img/p.png") {
                response.status = 404;
                return;
            }
            response.set_content(DownloadPictureCodec::EncodePng(Checker(3, 2)), "image/png");
        });
        // One request a connection, so stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be missed; wait (bounded) until it does.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class DownloadTest : public engine::EngineFixture {
protected:
    std::string data() const { return engine::Application::persistentDataPath(); }

    // Runs frames until `done` or 5 s of wall time, 1 ms of virtual time a frame.
    template <class Done> bool RunUntil(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (auto* curl = dynamic_cast<engine::CurlWebService*>(&engine::Device::web()))
                curl->WaitForActivity(std::chrono::milliseconds(5));
            StepFrames(1, 0.001);
        }
        return true;
    }

    PictureServer server_;
};

TEST_F(DownloadTest, ACachedPictureFetchedTwiceIsReadFromItsFileTheSecondTime) {
    engine::Image* image = engine::GameObject::Create("Avatar")->AddComponent<engine::Image>();
    std::string url = server_.Url("/img/p.png");
    int loaded = 0;
    Download::Image first(url, image, true, [&](const Texture&) { ++loaded; });
    EXPECT_EQ(first.localUrl(), data() + "/img/p.png");
    EXPECT_EQ(image->sprite, TexturesCollection::transparentSprite());
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
    ASSERT_TRUE(fs::exists(data() + "/img/p.png"));
    EXPECT_EQ(image->sprite, Download::Image::SpriteName(url));
    EXPECT_EQ(first.tex()->width, 3);
    auto written = fs::last_write_time(data() + "/img/p.png");

    Texture second;
    Download::Image(url, true, [&](const Texture& picture) { second = picture; });
    ASSERT_TRUE(RunUntil([&] { return second != nullptr; }));

    EXPECT_EQ(server_.hits, 1);
    EXPECT_EQ(second->width, 3);
    EXPECT_EQ(second->height, 2);
    EXPECT_EQ(fs::last_write_time(data() + "/img/p.png"), written);
    EXPECT_TRUE(Logged("Downloading Complete: " + data() + "/img/p.png"));
}

TEST_F(DownloadTest, AHostileAddressCannotWriteOutsideTheDataFolder) {
    for (const std::string path :
         {"/../outside.png", "/img/../../outside.png", "//tmp/outside.png", "/img/./p.png"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_FALSE(DownloadCachePath::For(data(), server_.Url(path), error));
        EXPECT_NE(error.find("would leave the data folder"), std::string::npos);

        std::string failure;
        Download::Image(server_.Url(path), true, {}, [&](const std::string& e) { failure = e; });
        EXPECT_NE(failure.find("would leave the data folder"), std::string::npos);
    }
    StepFrames(3);
    EXPECT_EQ(server_.hits, 0);
    EXPECT_FALSE(fs::exists(tempDir() / "outside.png"));
    EXPECT_TRUE(Logged("Downloading Failed: "));
}

TEST_F(DownloadTest, ToUIImageShowsThePictureAndEnablesTheImage) {
    engine::Image* image = engine::GameObject::Create("Banner")->AddComponent<engine::Image>();
    image->enabled(false);
    DownloadImage::ToUIImage fetch(server_.Url("/img/p.png"), image);
    ASSERT_TRUE(RunUntil([&] { return image->enabled(); }));
    EXPECT_EQ(image->sprite, Download::Image::SpriteName(server_.Url("/img/p.png")));
    EXPECT_EQ(fetch.tex()->width, 3);
    EXPECT_FALSE(fs::exists(data() + "/img/p.png"));
}

TEST(DownloadPictureCodecTest, DecodesPngAndJpegAndRefusesOtherBytes) {
    std::string png = DownloadPictureCodec::EncodePng(Checker(4, 3));
    std::string error;
    auto picture = DownloadPictureCodec::Decode(png, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->rgba, Checker(4, 3).rgba);

    std::string jpeg;
    engine::Texture2D source = Checker(8, 5);
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &jpeg, source.width, source.height, 4, source.rgba.data(), 90);
    picture = DownloadPictureCodec::Decode(jpeg, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 8);
    EXPECT_EQ(picture->height, 5);

    EXPECT_FALSE(DownloadPictureCodec::Decode("GIF89a....", error));
    EXPECT_FALSE(DownloadPictureCodec::Decode(png.substr(0, 20), error));
}

// A PNG with the given header sizes and zlib data; the decoder skips the CRCs, left zero.
std::string PngWith(std::uint32_t width, std::uint32_t height, const std::string& zlib) {
    auto chunk = [](const char* type, const std::string& data) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char(data.size() >> shift);
        return out + type + data + std::string(4, '\0');
    };
    std::string header;
    for (std::uint32_t n : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += char(n >> shift);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, not interlaced
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", "");
}

// A zlib stream that inflates to `matches` * 258 + 1 zero bytes: one fixed-Huffman block of a
// literal zero and copies of it, 13 bits for every 258 bytes.
std::string ZeroBomb(int matches) {
    std::string bytes;
    int used = 0;
    auto bit = [&](unsigned value) {
        if (used == 0)
            bytes.push_back(0);
        bytes.back() = char(bytes.back() | (value & 1) << used);
        used = (used + 1) % 8;
    };
    auto code = [&](unsigned value, int count) { // Huffman codes go most significant bit first
        for (int i = count - 1; i >= 0; --i)
            bit(value >> i);
    };
    bit(1); // the final block
    bit(1); // fixed codes
    bit(0);
    code(0x30, 8); // literal 0
    for (int i = 0; i < matches; ++i) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    code(0, 7); // end of block
    return "\x78\x01" + bytes + std::string(4, '\0');
}

TEST(DownloadPictureCodecTest,
     OversizedPicturesInflateBombsAndBrokenTablesAreRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {"4097x4096 header", PngWith(4097, 4096, ZeroBomb(1)), "more than can be shown"},
             {"65536x65536 header", PngWith(65536, 65536, ZeroBomb(1)), "cannot be read"},
             {"4096x4096 header, short data", PngWith(4096, 4096, ZeroBomb(1)),
              "cannot be decoded"},
             {"1x1 inflating to 16 MB", PngWith(1, 1, ZeroBomb(65536)), "cannot be decoded"},
             {"JPEG Huffman table of 4080 codes",
              std::string("\xff\xd8\xff\xc4\x00\x13\x10", 7) + std::string(16, '\xff'),
              "more than 256 codes"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DownloadPictureCodec::Decode(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    auto small = DownloadPictureCodec::Decode(PngWith(1, 1, ZeroBomb(1)), error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->rgba, std::vector<std::uint8_t>(4, 0));
}

TEST_F(DownloadTest, TheRecordFileNeverHoldsThePasswordTheCredentialStoreDoes) {
    {
        engine::BuildScope scope;
        auto* manager = engine::GameObject::Create("Data")->AddComponent<DataManager>();
        manager->data = {"1.0", 7, "asha", "s3cret-pass"};
    }
    DataManager::save();

    std::ifstream file(data() + "/screenshot.png");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("asha"), std::string::npos);
    EXPECT_EQ(text.str().find("s3cret-pass"), std::string::npos);

    StepFrames(1);

    DataManager::persistentData = {};
    DataManager::load();
    StepFrames(1);
    EXPECT_EQ(DataManager::persistentData.u, "asha");
    EXPECT_EQ(DataManager::persistentData.bestScore, 7);
    EXPECT_EQ(DataManager::persistentData.p, "s3cret-pass");
    EXPECT_EQ(DataManager::instance->data.p, "s3cret-pass");
}

} // namespace
} // namespace client
