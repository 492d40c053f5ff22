#include "client/signin/LoginManager.h"

#include "client/session/SFS.h"
#include "client/signin/Login.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Warning.h"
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

namespace {

const bool registered = [] {
    engine::ProcessState::Register(&LoginManager::LoadLoginData::userdata, [] {
        LoginManager::LoadLoginData::userdata.clear();
        LoginManager::LoadLoginData::status = false;
        LoginManager::LoadLoginData::message.clear();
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
    if (cmd != "l" && cmd != "su")
        return;
    command_ = cmd;
    HandleLoginResponse(obj);
}

// A key missing or of another kind reads as absent: a malformed answer becomes a refusal with a
// clear message, never a crash or a loader left spinning.
void LoginManager::HandleLoginResponse(const realtime::DataObject& obj) {
    LoadLoginData::userdata = obj.GetOr("ud", "");
    LoadLoginData::message = obj.GetOr("m", "");
    LoadLoginData::status = obj.GetOr("s", false);
    if (!obj.ContainsKey("s") && LoadLoginData::message.empty())
        LoadLoginData::message = "The server sent an answer that could not be read";
    if (LoadLoginData::status) {
        SignUpDataHandle.Invoke();
        return;
    }
    const bool outdated = obj.GetOr("v", false);
    // A social account the server does not know yet is registered instead: the login
    // controller's handler sends the social sign-up. Its refusal ends with the warning box.
    if (command_ == "l" && Login::isFacebookLogin && !outdated) {
        SignUpDataHandle.Invoke();
        return;
    }
    LoaderIndicator::hideLoader();
    if (outdated) {
        if (upgradeGame)
            upgradeGame->SetActive(true);
        return;
    }
    Warning::Show(LoadLoginData::message);
}

void LoginManager::DownloadGame() {
    engine::Application::OpenURL(engine::PlayerPrefs::GetString(kStoreUrlKey, kDefaultStoreUrl));
}

void LoginManager::OnRememberMeClick(bool value) {
    if (value)
        engine::PlayerPrefs::SetInt("remeber", 0);
    else if (engine::PlayerPrefs::HasKey("remeber"))
        engine::PlayerPrefs::DeleteKey("remeber");
}

} // namespace client
