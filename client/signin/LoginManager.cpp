/*
 * Receives the server's answers to the login and registration requests, copies them into static
 * values and then raises an argument-free event for the forms to act on. An answer that asks for a
 * newer app stops here and opens the upgrade prompt instead. The component also keeps the
 * remember-me setting in step with its toggle, which the login screen reads when it is enabled.
 */
#include "client/signin/LoginManager.h"

#include "client/services/Localization.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "client/ui/LoaderIndicator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace client {

engine::StaticEvent<> LoginManager::LoginDataHandle;
engine::StaticEvent<> LoginManager::SignUpDataHandle;
std::string LoginManager::LoadLoginData::userdata;
bool LoginManager::LoadLoginData::status = false;
std::string LoginManager::LoadLoginData::message;
std::string LoginManager::LoadLoginData::command;

namespace {

const bool registered = [] {
    // One callback empties all four values of the last answer together, so a reset cannot leave
    // the status of one answer beside the message of another.
    engine::ProcessState::Register(&LoginManager::LoadLoginData::userdata, [] {
        LoginManager::LoadLoginData::userdata.clear();
        LoginManager::LoadLoginData::status = false;
        LoginManager::LoadLoginData::message.clear();
        LoginManager::LoadLoginData::command.clear();
    });
    return true;
}();

} // namespace

void LoginManager::OnEnable() {
    (void)registered;
    responses_ = SFS::ExtensionResponseReceived.Subscribe(
        [this](const std::string& cmd, const realtime::DataObject& obj, RoomPtr room) {
            OnExtensionRecieved(cmd, obj, std::move(room));
        });
    if (downloadButton)
        download_ = downloadButton->onClick.Subscribe([this] { DownloadGame(); });
    if (rememberMeToggle)
        remember_ = rememberMeToggle->onValueChanged.Subscribe(
            [this](bool value) { OnRememberMeClick(value); });
}

void LoginManager::OnDisable() {
    responses_.Reset();
    download_.Reset();
    remember_.Reset();
}

void LoginManager::OnApplicationQuit() {
    engine::Debug::Log("Application Quit");
    SFS::Disconnect();
}

void LoginManager::OnExtensionRecieved(const std::string& cmd, const realtime::DataObject& obj,
                                       RoomPtr) {
    // Answers to other requests are ignored here and leave the values of the last sign-in answer
    // untouched.
    if (cmd != "l" && cmd != "su")
        return;
    // Stored before the answer is handled, because the event raised in there leads to handlers
    // that read it to tell a login from a registration.
    LoadLoginData::command = cmd;
    HandleLoginResponse(obj);
}

// A key missing or of another kind reads as absent: a malformed answer becomes a refusal with a
// clear message, never a crash or a loader left spinning.
void LoginManager::HandleLoginResponse(const realtime::DataObject& obj) {
    // Each value is overwritten on every answer, with a default where the key is absent, so
    // nothing of the previous answer shows through.
    LoadLoginData::userdata = obj.GetOr("ud", "");
    LoadLoginData::message = obj.GetOr("m", "");
    LoadLoginData::status = obj.GetOr("s", false);
    // A refusal leaves the token already held as it is.
    if (LoadLoginData::status)
        MyInfo::sessionToken = obj.GetOr("tk", "");
    // An answer with neither "s" nor "m" gets the unreadable text; one with "m" alone is a refusal
    // with its own message.
    if (!obj.ContainsKey("s") && LoadLoginData::message.empty())
        LoadLoginData::message = Localization::GetString("answer_unreadable");
    // The "v" flag counts only with a refusal; beside a success it is ignored. Returning before
    // the event keeps the forms from also showing a refusal.
    if (!LoadLoginData::status && obj.GetOr("v", false)) {
        LoaderIndicator::hideLoader();
        if (upgradeGame)
            upgradeGame->SetActive(true);
        return;
    }
    // Raised last, once all values are in place, since the handlers take everything from them.
    SignUpDataHandle.Invoke();
}

void LoginManager::DownloadGame() {
    engine::Application::OpenURL(engine::PlayerPrefs::GetString(kStoreUrlKey, kDefaultStoreUrl));
}

void LoginManager::OnRememberMeClick(bool value) {
    // The stored 0 does not mean "off": Login::OnEnable asks only whether the key exists, so
    // switching off has to delete it.
    if (value)
        engine::PlayerPrefs::SetInt("remeber", 0);
    else if (engine::PlayerPrefs::HasKey("remeber"))
        engine::PlayerPrefs::DeleteKey("remeber");
}

} // namespace client
