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
            if (request.path != "/img/p.png" && request.path != "/avatars/9001234/p.png") {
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
    EXPECT_TRUE(Logged("Downloading Complete: " + server_.Url("") + " (from the cache)"));
}

// A picture's address names the account it shows; the log names only the host it came from.
TEST_F(DownloadTest, TheLogNamesOnlyThePicturesHost) {
    const std::string host = server_.Url("");
    int loaded = 0;
    std::string failure;
    for (int fetch = 1; fetch <= 2; ++fetch) {
        Download::Image(server_.Url("/avatars/9001234/p.png"), true,
                        [&](const Texture&) { ++loaded; });
        ASSERT_TRUE(RunUntil([&] { return loaded == fetch; }));
    }
    Download::Image(server_.Url("/avatars/9001235/p.png"), false, {},
                    [&](const std::string& error) { failure = error; });
    ASSERT_TRUE(RunUntil([&] { return !failure.empty(); }));
    Download::Image(server_.Url("/avatars/9001236/../p.png"), true, {}, {});
    failure.clear();
    Download::Image("http://9001237:secret@127.0.0.1:" + host.substr(host.rfind(':') + 1) +
                        "/p.png",
                    false, {}, [&](const std::string& error) { failure = error; });
    ASSERT_TRUE(RunUntil([&] { return !failure.empty(); }));

    for (const auto& entry : log().entries())
        EXPECT_EQ(entry.text.find("900123"), std::string::npos) << entry.text;
    EXPECT_TRUE(Logged("Downloading Image: " + host));
    EXPECT_TRUE(Logged("Downloading Complete: " + host + " (from the cache)"));
    EXPECT_TRUE(Logged("Downloading Failed: " + host));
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
