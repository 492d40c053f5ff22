/*
 * Ties the program to its surroundings through the current World, which holds the quit, pause and
 * focus state and the opener in use. OpenURL hands an address to that opener, so replacing it
 * changes what later calls do; SystemUrlOpener is the implementation that starts a real process.
 * The data folder override is the exception, being a process-wide static outside World.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"
#include "engine/log/Debug.h"

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace engine {

namespace {
std::string& dataPathOverride() {
    static std::string path;
    return path;
}
} // namespace

bool SystemUrlOpener::Open(const std::string& url) {
    // Only web and mail addresses: xdg-open would also run local files and other schemes.
    const bool allowed = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 ||
                         url.rfind("mailto:", 0) == 0;
    if (!allowed) {
        Debug::LogError("OpenURL refused an address that is not http, https or mailto: " + url);
        return false;
    }
    // Reap earlier launches without waiting: the frame loop must never block on a browser.
    static std::vector<pid_t> launched;
    // With WNOHANG, waitpid returns 0 while the child still runs, so only running ones stay in the
    // list. A finished child or an error drops the entry; children never waited for would stay
    // behind as zombies.
    std::erase_if(launched, [](pid_t p) {
        int status = 0;
        return waitpid(p, &status, WNOHANG) != 0;
    });
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    // The error number is the return value itself. Zero means only that the launch worked; a later
    // failure inside xdg-open is not noticed.
    if (rc != 0) {
        Debug::LogError("OpenURL could not start xdg-open for " + url);
        return false;
    }
    launched.push_back(pid);
    return true;
}

std::string Application::persistentDataPath() {
    std::filesystem::path path;
    if (!dataPathOverride().empty()) {
        path = dataPathOverride();
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        // Only an absolute value counts; a relative or empty one falls through to HOME.
        path = std::filesystem::path(xdg) / "marigolds";
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        path = std::filesystem::path(home) / ".local" / "share" / "marigolds";
    } else {
        path = std::filesystem::temp_directory_path() / "marigolds";
    }
    // Passing an error_code makes the call report instead of throw, and the path is returned even
    // when the folder could not be made.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        Debug::LogError("Cannot create the data folder " + path.string() + ": " + ec.message());
    return path.string();
}

void Application::SetPersistentDataPath(std::string path) {
    dataPathOverride() = std::move(path);
}

void Application::Quit() {
    World::current().quitRequested = true;
}
bool Application::quitRequested() {
    return World::current().quitRequested;
}
void Application::NotifyPause(bool paused) {
    World::current().NotifyPause(paused);
}
void Application::NotifyFocus(bool focused) {
    World::current().NotifyFocus(focused);
}
bool Application::isPaused() {
    return World::current().paused;
}
bool Application::isFocused() {
    return World::current().focused;
}

bool Application::OpenURL(const std::string& url) {
    return World::current().urlOpener->Open(url);
}

// The opener must not be null, because OpenURL and urlOpener dereference it.
void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    World::current().urlOpener = std::move(opener);
}

UrlOpener& Application::urlOpener() {
    return *World::current().urlOpener;
}

} // namespace engine
