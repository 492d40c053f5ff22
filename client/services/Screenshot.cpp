/*
 * Takes a screenshot and moves it to its save folder in steps spread over time. Take names the
 * capture and hands it to the installed ScreenCapture; CheckFile then looks for the file at once
 * and again after each delay until it exists, and moves it. The name travels in a Process from
 * look to look, so captures under way share no progress state. The static saveFolder, when set,
 * overrides the computed destination.
 */
#include "Screenshot.h"

#include "Localization.h"
#include "ScreenshotNames.h"
#include "client/ui/Delayed.h"
#include "client/ui/Toast.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"
#include "engine/ui/ScreenCapture.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace client {

std::string Screenshot::fileNamePrefix = "Marigolds_";
std::string Screenshot::saveFolder;

namespace {

// Registers a reset that empties saveFolder, so a folder set earlier does not carry over;
// fileNamePrefix is not part of it.
[[maybe_unused]] const bool kRegistered = [] {
    engine::ProcessState::Register(&Screenshot::saveFolder, [] { Screenshot::saveFolder.clear(); });
    return true;
}();

namespace fs = std::filesystem;

// How long to wait between looks for the renderer's file.
constexpr float kCheckSeconds = 1.0f;

// The desktop's counterpart of a phone's shared storage: the pictures folder.
std::string DesktopPicturesFolder() {
    // A variable that is set but empty counts as unset. HOME=/home/me gives /home/me/Pictures, and
    // with neither variable the empty result makes saveLocation fall back to the data path.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures)
        return pictures;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/Pictures";
    return {};
}

// A rename, or a copy and delete when the folders are on different file systems.
void MoveFile(const std::string& from, const std::string& to, std::error_code& ec) {
    fs::rename(from, to, ec);
    // Only a cross-device error goes on to the copy. Success and other errors return with `ec` as
    // the rename left it, for CheckFile to judge.
    if (ec != std::errc::cross_device_link)
        return;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    // The source is deleted only after the copy succeeded, so a failed copy leaves the capture in
    // place.
    if (!ec)
        fs::remove(from, ec);
}

} // namespace

void Screenshot::OnEnable() {
    Delayed::Function([] { Take(); }, kCheckSeconds);
}

void Screenshot::Take() {
    Process process{newFileName()};
    // CaptureScreenshot takes a bare name, while CheckFile appends fileName straight to a folder
    // and needs its leading "/".
    std::string name = process.fileName.substr(1);
    engine::ScreenCapture* capture = engine::ScreenCapture::current();
    if (capture == nullptr) {
        engine::Debug::LogError("Taking SS: " + name + " impossible: this front end draws nothing");
        Toast::Show(Localization::GetString("screenshot_failed"));
        return;
    }
    capture->CaptureScreenshot(name);
    engine::Debug::Log("Taking SS: " + name);
    CheckFile(std::move(process));
}

void Screenshot::CheckFile(Process process) {
    std::string from = captureLocation() + process.fileName;
    std::error_code ec;
    // An error while looking also reads as "not there" and leads to another look.
    if (!fs::exists(from, ec)) {
        engine::Debug::Log("File not there(" + from + ") yet");
        // `process` is captured by value because this call has returned by the time of the next
        // look.
        Delayed::Function([process] { CheckFile(process); }, kCheckSeconds);
        return;
    }
    std::string folder = saveLocation();
    std::string to = folder + process.fileName;
    engine::Debug::Log("Moving File: " + from + " - " + to);
    engine::Debug::Log(from + " - " + to);
    if (!fs::is_directory(folder, ec)) {
        engine::Debug::Log("Directory '" + folder + "' not found, attempting to create.");
        // Missing parent folders are created too. The call sets `ec` anew, so the test below does
        // not see what is_directory left in it.
        fs::create_directories(folder, ec);
        if (ec) {
            Failed("Cannot create " + folder + ": " + ec.message());
            return;
        }
    }
    MoveFile(from, to, ec);
    if (ec) {
        Failed("Cannot move " + from + " to " + to + ": " + ec.message());
        return;
    }
    RefreshAndroidGallery(to);
    Toast::Show(Localization::GetString("screenshot_saved", {to}));
}

void Screenshot::Failed(const std::string& detail) {
    engine::Debug::Log(detail);
    Toast::Show(Localization::GetString("screenshot_failed"));
}

std::string Screenshot::newFileName() {
    return ScreenshotNames::FileName(fileNamePrefix, engine::Clock::Now());
}

std::string Screenshot::saveLocation() {
    if (!saveFolder.empty())
        return saveFolder;
    std::string data = engine::Application::persistentDataPath();
    std::string pictures = DesktopPicturesFolder();
    // The data path decides first: a device layout keeps its shared storage even when the
    // environment names a pictures folder.
    if (ScreenshotNames::HasAndroidPart(data) || pictures.empty())
        return ScreenshotNames::SaveLocation(data);
    return pictures + "/Marigolds";
}

std::string Screenshot::captureLocation() {
    return engine::Application::persistentDataPath();
}

void Screenshot::RefreshAndroidGallery(const std::string& path) {
    engine::Debug::Log("No media scanner on the desktop; file://" + path +
                       " is left for the file manager to find");
}

} // namespace client
