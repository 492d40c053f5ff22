/*
 * Stands in for a renderer by writing a fixed picture for each request. CaptureNextFrame queues
 * the path with the current frame number, and an early-update subscription writes it once a later
 * frame has begun.
 */
#include "engine/ui/TestScreenCapture.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/ui/PngWriter.h"

#include <utility>
#include <vector>

namespace engine {

TestScreenCapture::TestScreenCapture() {
    picture.width = 4;
    picture.height = 4;
    picture.rgba.resize(4 * 4 * 4);
    for (std::size_t i = 0; i < picture.rgba.size(); ++i)
        picture.rgba[i] = (i % 4 == 3) ? 255 : 128;
}

void TestScreenCapture::CaptureNextFrame(std::string path) {
    // Copied here first, because the next line moves the path away.
    requested.push_back(path);
    pending_.push_back({Time::frameCount(), std::move(path)});
    // Subscribed on the first request, and again if the earlier subscription is no longer active.
    if (!frame_.active())
        frame_ = Engine::current().earlyUpdate().Subscribe([this] { WritePending(); });
}

void TestScreenCapture::WritePending() {
    // Only requests of earlier frames: this frame has not been drawn yet.
    const std::uint64_t frame = Time::frameCount();
    std::vector<Request> due, later;
    for (Request& r : pending_)
        (r.frame < frame ? due : later).push_back(std::move(r));
    // A request made in frame 7 stays queued during frame 7 and is written in frame 8.
    pending_ = std::move(later);
    for (const Request& r : due) {
        std::string error;
        if (PngWriter::Write(picture, r.path, error))
            written.push_back(r.path);
        else
            Debug::LogError("Screen capture failed: " + error);
    }
}

} // namespace engine
