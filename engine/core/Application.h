#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Opens an address in the user's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Returns false (after logging why) when the address was refused or could not be opened.
    virtual bool Open(const std::string& url) = 0;
};

// Runs xdg-open with the address as one argument (no shell); only http, https and mailto.
class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Records the addresses it was asked to open; the default of a virtual-clock engine.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The application's place in the system: data folder, quit request, pause and focus.
class Application {
public:
    // $XDG_DATA_HOME/marigolds (or ~/.local/share/marigolds) unless overridden; created on use.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Asks the front end to stop after the current frame.
    static void Quit();
    static bool quitRequested();

    // Called by the front end; delivered to every active component's hook.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static bool isPaused();
    static bool isFocused();

    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    static UrlOpener& urlOpener();
};

} // namespace engine
