/*
 * Pictures are decoded on a shared worker while the game's frames go on, and these tests check on
 * which frame the result arrives. A typical test blocks the worker, starts a decode or a cached
 * fetch, steps frames to see that nothing is delivered, then releases the worker and steps again.
 * The worker must be held before the picture is requested, or the decode could finish early.
 * Because the worker is shared between tests, the fixture drains it at the end of each one.
 */
#include "client/services/DownloadPictureDecode.h"

#include "PictureSamples.h"
#include "client/services/Download.h"
#include "client/services/DownloadPictureCodec.h"
#include "client/services/DownloadPictureWorker.h"
#include "client/ui/CommonMono.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"

#include <filesystem>
#include <fstream>
#include <future>

namespace client {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Frames on the virtual clock while the picture worker is held by a job of the test's own, so
// that a test knows which frames ran before the decoding could have happened.
class DownloadPictureDecodeTest : public engine::EngineFixture {
protected:
    // A failed ASSERT can leave a test with the worker still held, so it is released here and
    // given up to five seconds to finish before the next test uses it.
    ~DownloadPictureDecodeTest() override {
        Release();
        DownloadPictureWorker::shared().WaitUntilIdle(5s);
    }
    void HoldWorker() {
        // The job owns a share of the future's state, so it can outlast the fixture's promise. The
        // wait ends by itself after ten seconds. A promise gives out its future only once, so a
        // test may call this once at most.
        DownloadPictureWorker::shared().Post(
            [held = release_.get_future().share()] { held.wait_for(10s); });
    }
    void Release() {
        // Setting a promise twice throws, and both the test and the destructor come through here.
        if (!released_)
            release_.set_value();
        released_ = true;
    }
    // Lets the held worker go and waits (bounded) until it has done everything posted.
    bool ReleaseAndFinish() {
        Release();
        return DownloadPictureWorker::shared().WaitUntilIdle(5s);
    }
    // A cache file for `path` in the data folder, as an earlier fetch would have left it.
    std::string Cached(const std::string& path, const std::string& bytes) {
        // The two strings are simply joined, so `path` must begin with a slash.
        fs::create_directories(
            fs::path(engine::Application::persistentDataPath() + path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a fetch can look for it.
        std::ofstream(engine::Application::persistentDataPath() + path, std::ios::binary) << bytes;
        // Never contacted: the picture is in the cache.
        return "http://127.0.0.1:9" + path;
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

// Shared by the test and the coroutine, so it stays alive whichever of them ends first.
struct Awaited {
    bool resumed = false;
    DownloadPictureDecode::Result result;
};

// The parameters are taken by value because the coroutine runs on after the call that started it,
// when references to temporaries would dangle.
engine::Routine AwaitDecode(std::string bytes, std::shared_ptr<Awaited> awaited) {
    awaited->result = co_await DownloadPictureDecode(std::move(bytes));
    awaited->resumed = true;
}

TEST_F(DownloadPictureDecodeTest, FramesRunWhileThePictureDecodesAndTheNextFrameDeliversIt) {
    const engine::Texture2D picture = samples::Gradient(16, 16);
    HoldWorker();
    auto awaited = std::make_shared<Awaited>();
    CommonMono::instance()->StartCoroutine(
        AwaitDecode(DownloadPictureCodec::EncodePng(picture), awaited));
    const std::uint64_t frame = engine::Time::frameCount();
    StepFrames(30);
    EXPECT_EQ(engine::Time::frameCount(), frame + 30);
    EXPECT_FALSE(awaited->resumed);

    ASSERT_TRUE(ReleaseAndFinish());
    // The worker is done, but no frame has run since, so the result must still be waiting.
    EXPECT_FALSE(awaited->resumed);
    StepFrames(1);
    ASSERT_TRUE(awaited->resumed);
    ASSERT_TRUE(awaited->result.picture) << awaited->result.error;
    EXPECT_EQ(awaited->result.picture->rgba, picture.rgba);
}

TEST_F(DownloadPictureDecodeTest, ACachedPictureIsShownOnTheFrameAfterItWasDecoded) {
    engine::Image* image = engine::GameObject::Create("Avatar")->AddComponent<engine::Image>();
    const std::string url =
        Cached("/img/a.png", DownloadPictureCodec::EncodePng(samples::Gradient(5, 4)));
    HoldWorker();
    int loaded = 0;
    // Kept in a variable because its texture is read at the end.
    Download::Image fetch(url, image, true, [&](const Texture&) { ++loaded; });
    StepFrames(10);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(image->sprite, TexturesCollection::transparentSprite());

    ASSERT_TRUE(ReleaseAndFinish());
    StepFrames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(image->sprite, Download::Image::SpriteName(url));
    EXPECT_EQ(fetch.tex()->rgba, samples::Gradient(5, 4).rgba);
}

TEST_F(DownloadPictureDecodeTest, AHostileCachedPictureFailsWithTheDecodersReason) {
    const std::string hostile = samples::WithDeclaredSize(
        samples::JpegOf(samples::Gradient(64, 64), samples::JpegKind::Baseline), 4112, 2048);
    const std::string url = Cached("/img/hostile.jpg", hostile.substr(0, 652));
    std::string failure;
    // This fetch object is gone at the end of the statement, yet its failure callback is still
    // expected on a later frame.
    Download::Image(url, true, {}, [&](const std::string& error) { failure = error; });
    // The worker is not held here: one frame gets the fetch going, the wait covers the decode, and
    // the next frame delivers the error.
    StepFrames(1);
    ASSERT_TRUE(DownloadPictureWorker::shared().WaitUntilIdle(5s));
    StepFrames(1);
    EXPECT_NE(failure.find("cannot be decoded"), std::string::npos) << failure;
    EXPECT_EQ(engine::Sprites::Find(Download::Image::SpriteName(url)), nullptr);
}

TEST_F(DownloadPictureDecodeTest, AFetchWhoseHostIsDestroyedWhileDecodingNeverCallsBack) {
    CommonMono* host = CommonMono::instance();
    const std::string url =
        Cached("/img/b.png", DownloadPictureCodec::EncodePng(samples::Gradient(5, 4)));
    HoldWorker();
    int called = 0;
    // Both callbacks raise the same counter, so neither success nor failure can go unnoticed.
    Download::Image(
        url, true, [&](const Texture&) { ++called; }, [&](const std::string&) { ++called; });
    // The fetch gets two frames to start while its host is alive. The host is then destroyed with
    // the worker still held, so the decode can only finish after it.
    StepFrames(2);
    engine::Destroy(host->gameObject());
    StepFrames(1);

    ASSERT_TRUE(ReleaseAndFinish());
    // One frame is enough to deliver a result in the tests above, so three quiet frames show that
    // it was dropped.
    StepFrames(3);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(engine::Sprites::Find(Download::Image::SpriteName(url)), nullptr);
}

} // namespace
} // namespace client
