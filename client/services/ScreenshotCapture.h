#pragma once

#include <memory>
#include <string>

namespace client {

// Where screenshots come from: the front end's renderer. The desktop and headless front ends
// install theirs at start; tests install a double. Frame loop only.
class ScreenshotCapture {
public:
    virtual ~ScreenshotCapture() = default;
    // Writes the next rendered frame as PNG to the persistent data folder + "/" + fileName.
    // The file may show up a frame or more later.
    virtual void CaptureScreenshot(const std::string& fileName) = 0;

    // The installed capture, or null when the front end draws nothing.
    static ScreenshotCapture* current();
    static void Set(std::shared_ptr<ScreenshotCapture> capture);
};

} // namespace client
