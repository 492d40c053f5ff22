/*
 * Chooses a route into the zone from the state of the connection and the current zone, and ends
 * each route in the same ready or failure callbacks. The callbacks are copied into the lambdas,
 * since connecting and logging in finish later.
 */
#include "client/signin/ZoneEntry.h"

#include "client/services/Localization.h"
#include "client/session/ConnectionFailure.h"
#include "client/session/SFS.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/log/Debug.h"

namespace client {

void ZoneEntry::EnterMainZone(const std::string& zoneLoginName, ReadyCallback onReady,
                              FailureCallback onFailure) {
    // Binds the path now and yields a callback without arguments, the form the SFS calls take.
    const auto ready = [onReady](Path path) { return [onReady, path] { onReady(path); }; };
    const auto fail = [onFailure](const std::string& message) {
        LoaderIndicator::hideLoader();
        onFailure(Localization::ServerText(message));
    };
    // A connection failure is not a server refusal, so its wording comes from ConnectionFailure
    // and not from the server-text translation.
    const auto unreachable = [onFailure](const std::string& reason) {
        LoaderIndicator::hideLoader();
        onFailure(ConnectionFailure::ForPlayer(reason));
    };
    const auto failZoneLogin = [fail](const std::string& message) {
        engine::Debug::Log("login Error : " + message);
        fail(message);
    };
    if (!SFS::connected()) {
        SFS::Connect(
            [zoneLoginName, opened = ready(Path::OpenedConnection), failZoneLogin] {
                SFS::Login(zoneLoginName, "", kZone, opened, failZoneLogin);
            },
            unreachable);
        return;
    }
    const auto reused = ready(Path::ReusedConnection);
    const std::string zone = SFS::currentZone();
    // When already in the zone, onReady runs before this function returns. In another zone a
    // switch is enough; with no zone a login is needed.
    if (zone == kZone)
        reused();
    else if (!zone.empty())
        SFS::SwitchZone(kZone, reused, fail);
    else
        SFS::Login(zoneLoginName, "", kZone, reused, failZoneLogin);
}

} // namespace client
