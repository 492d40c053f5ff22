/*
 * Keeps the one installed capture in a function-local static; Set replaces it, and current lends a
 * plain pointer that must not be kept beyond the next Set or reset.
 */
#include "ScreenshotCapture.h"

#include "engine/core/ProcessState.h"

namespace client {

namespace {

std::shared_ptr<ScreenshotCapture>& installed() {
    static std::shared_ptr<ScreenshotCapture> capture;
    return capture;
}

} // namespace

ScreenshotCapture* ScreenshotCapture::current() {
    return installed().get();
}

void ScreenshotCapture::Set(std::shared_ptr<ScreenshotCapture> capture) {
    installed() = std::move(capture);
    engine::ProcessState::Register(&installed(), [] { installed().reset(); });
}

} // namespace client
