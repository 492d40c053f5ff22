/*
 * Gets one position from the device's location service and stores it in MyInfo, or raises a
 * warning panel. Start and Restry both ask for a missing permission and then launch the same
 * coroutine, which checks permission and service setting, starts the service, waits for it to
 * settle and reads it once. The coroutine gives up at the first check that fails, and Restry is
 * the way to run it again.
 */
#include "client/signin/Location.h"

#include "client/session/MyInfo.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/log/Debug.h"
#include "engine/ui/Label.h"

#include <charconv>

namespace client {

namespace {

// Shortest text that reads back as the same number.
std::string Text(float value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the range up to end; a
    // failed conversion gives an empty text.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

} // namespace

bool Location::PermissionsGranted() {
    engine::Permissions& permissions = engine::Device::permissions();
    // Both permissions must be held, although only the fine one is ever requested.
    return permissions.HasUserAuthorizedPermission(kCoarseLocation) &&
           permissions.HasUserAuthorizedPermission(kFineLocation);
}

void Location::RequestPermissionIfMissing() {
    if (!PermissionsGranted()) {
        engine::Device::permissions().RequestUserPermission(kFineLocation);
    }
}

void Location::Start() {
    RequestPermissionIfMissing();
    StartCoroutine(LocationRoutine());
}

void Location::Restry() {
    RequestPermissionIfMissing();
    if (locationWarning) {
        locationWarning->SetActive(false);
    }
    // The routine checks the permission again itself, so a request still unanswered or refused
    // brings the warning back.
    StartCoroutine(LocationRoutine());
}

void Location::Close() {
    engine::Application::Quit();
}

void Location::ShowWarning(const std::string& text) {
    if (locationWarningText) {
        locationWarningText->text = text;
    }
    if (locationWarning) {
        locationWarning->SetActive(true);
    }
}

engine::Routine Location::LocationRoutine() {
    if (!PermissionsGranted()) {
        ShowWarning("Enable Location service!");
        co_return;
    }
    if (!engine::Device::location().isEnabledByUser()) {
        ShowWarning("Enable Location Service!");
        co_return;
    }
    engine::Device::location().Start();
    int maxWait = kBudget;
    // Yields to the frame loop between polls. A service that settles after three waits leaves
    // maxWait at 17; one that never does ends the loop at 0.
    while (engine::Device::location().status() == engine::LocationServiceStatus::Initializing &&
           maxWait > 0) {
        co_await engine::WaitForSeconds{1};
        --maxWait;
    }
    // Looked up after the waits: no reference to the service is kept across frames.
    engine::LocationService& settled = engine::Device::location();
    std::string result;
    if (settled.status() == engine::LocationServiceStatus::Initializing || maxWait <= 0) {
        result = "Timed out";
    } else if (settled.status() == engine::LocationServiceStatus::Failed) {
        result = "Unable to determine device location";
    }
    // The precise cause goes to the log only; the player reads the same sentence for a timeout and
    // for a failure.
    if (!result.empty()) {
        ShowWarning("Unable to determine device location!");
        engine::Debug::Log(result);
        co_return;
    }
    const engine::LocationInfo reading = settled.lastData();
    // Where the player is stays out of the log; how good the reading is helps a maintainer.
    engine::Debug::Log("Location known, within " + Text(reading.horizontalAccuracy) + " m");
    MyInfo::latitude = static_cast<double>(reading.latitude);
    MyInfo::longitude = static_cast<double>(reading.longitude);
    // The reading was taken into a local first, so the service is no longer needed and can stop.
    settled.Stop();
}

} // namespace client
