#pragma once

#include "engine/core/Component.h"

#include <string>

namespace client {

// Captures the screen into a PNG in the persistent data folder, moves it into the "Marigolds"
// save folder and asks the system to index it; a toast then says where it was saved (or that
// it could not be). A Screenshot component takes one capture 1 s after it becomes active.
// Everything runs on the CommonMono host. Frame loop only.
class Screenshot : public engine::Component {
public:
    // One capture in progress.
    struct Process {
        std::string fileName; // newFileName(), with its leading "/"
    };

    static std::string fileNamePrefix;
    // When set, the save folder (the app points it into a data folder given on its command
    // line); empty: see saveLocation().
    static std::string saveFolder;

    // Captures the screen now; the file is moved once it shows up.
    static void Take();
    // "/" + fileNamePrefix + the local date-time to the millisecond + ".png".
    static std::string newFileName();
    // Where captures go: `saveFolder` when set; else on a device layout (a data folder under
    // "Android"), the shared storage root + "Marigolds"; on the desktop, the user's pictures
    // folder + "/Marigolds".
    static std::string saveLocation();
    // Where the renderer writes a capture: the persistent data folder.
    static std::string captureLocation();
    // Asks the system's media scanner to index the file. The desktop has none: logged only.
    static void RefreshAndroidGallery(const std::string& path);

protected:
    void OnEnable() override;

private:
    static void CheckFile(Process process);
    // The details to the debug log, a plain sentence to the player.
    static void Failed(const std::string& detail);
};

} // namespace client
