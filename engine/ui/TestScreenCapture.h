#pragma once

#include "engine/core/Subscription.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Test double of the renderer's capture: at the start of the frame after a request (step 1)
// it writes `picture` as PNG, as a renderer writes the next frame it draws. Needs an engine.
class TestScreenCapture final : public ScreenCapture {
public:
    // `picture` starts as 4 x 4 opaque grey pixels.
    TestScreenCapture();

    Texture2D picture;
    // Full paths asked for, and those written, in order.
    std::vector<std::string> requested;
    std::vector<std::string> written;

protected:
    void CaptureNextFrame(std::string path) override;

private:
    void WritePending();

    struct Request {
        std::uint64_t frame;
        std::string path;
    };
    std::vector<Request> pending_;
    Subscription frame_;
};

} // namespace engine
