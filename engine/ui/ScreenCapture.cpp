/*
 * Holds the one installed capture for the process and turns a bare file name into a path under the
 * persistent data folder for the implementation to write.
 */
#include "engine/ui/ScreenCapture.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {
std::shared_ptr<ScreenCapture>& installed() {
    static std::shared_ptr<ScreenCapture> capture;
    // A static initializer runs once, so the reset callback is registered on the first access and
    // not again.
    static const bool registered = [] {
        ProcessState::Register(&capture, [] { capture.reset(); });
        return true;
    }();
    (void)registered;
    return capture;
}
} // namespace

void ScreenCapture::CaptureScreenshot(const std::string& fileName) {
    if (fileName.empty()) {
        Debug::LogError("Screen capture: no file name given");
        return;
    }
    CaptureNextFrame(Application::persistentDataPath() + "/" + fileName);
}

ScreenCapture* ScreenCapture::current() {
    return installed().get();
}

void ScreenCapture::Set(std::shared_ptr<ScreenCapture> capture) {
    installed() = std::move(capture);
}

} // namespace engine
