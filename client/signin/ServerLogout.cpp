/*
 * Turns the session's logged-out event into a return to the "Login" scene, listening only while
 * the component is enabled. The handler stores the notice first, then ends the social session, and
 * loads the scene from the disconnect's callback, so the old connection is dealt with before
 * "Login" starts.
 */
#include "client/signin/ServerLogout.h"

#include "client/services/Localization.h"
#include "client/session/SFS.h"
#include "client/signin/Login.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/social/SocialSDK.h"

namespace client {

void ServerLogout::OnEnable() {
    loggedOut_ = SFS::LoggedOutByServer.Subscribe(
        [this](const std::string& reason) { OnLoggedOut(reason); });
}

void ServerLogout::OnDisable() {
    loggedOut_.Reset();
}

void ServerLogout::OnLoggedOut(const std::string& reason) {
    engine::Debug::Log("Logged out by the server: " + reason);
    Login::pendingNotice = reason == SFS::kTakenOver
                               ? Localization::GetString("signed_in_elsewhere")
                               : Localization::ServerText(reason);
    engine::SocialSDK::LogOut();
    SFS::Disconnect([] { engine::SceneManager::LoadScene("Login"); });
}

} // namespace client
