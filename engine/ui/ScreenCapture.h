#pragma once

#include <memory>
#include <string>

namespace engine {

// Screenshots of what the front end draws. The app's renderer installs the real one; tests
// install TestScreenCapture (EngineFixture does). None is installed when nothing draws; the
// current one is dropped whenever an Engine is created or destroyed. Frame loop only.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // Writes the next rendered frame as PNG to Application::persistentDataPath() + "/" +
    // fileName. The file shows up a frame or more later; failures are logged.
    void CaptureScreenshot(const std::string& fileName);

    // The installed capture, or null.
    static ScreenCapture* current();
    static void Set(std::shared_ptr<ScreenCapture> capture);

protected:
    // Writes the next frame drawn after this call to `path` (a full file path).
    virtual void CaptureNextFrame(std::string path) = 0;
};

} // namespace engine
