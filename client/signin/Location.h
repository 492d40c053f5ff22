#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// Takes one position reading of the device when it starts and keeps it in MyInfo.latitude and
// MyInfo.longitude for the table buy-in; a warning panel (set up in the scene, with Retry and
// Close buttons bound to Restry and Close) says why when there is none. Frame loop only.
class Location : public engine::Component {
public:
    static constexpr const char* kCoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";
    static constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
    // Seconds the service may take to initialise, waited one at a time.
    static constexpr int kBudget = 20;

    engine::Ref<engine::GameObject> locationWarning;
    engine::Ref<engine::Label> locationWarningText;

    // Asks for the permission again if needed, hides the warning and tries once more.
    void Restry();
    // Closes the app.
    void Close();

protected:
    void Start() override;

private:
    engine::Routine LocationRoutine();
    static bool PermissionsGranted();
    static void RequestPermissionIfMissing();
    void ShowWarning(const std::string& text);
};

} // namespace client
