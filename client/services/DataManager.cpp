#include "DataManager.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/credentials/Credentials.h"
#include "engine/log/Debug.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace client {

engine::Ref<DataManager> DataManager::instance;
PersistedData DataManager::persistentData;
std::string DataManager::fileLocation;

namespace {

namespace fs = std::filesystem;

// The name of the record's password in the credential store.
constexpr const char* kSecretName = "PersistedData.p";

void SaveSecret(const std::string& p) {
    auto done = [](const std::string& error) {
        if (!error.empty())
            engine::Debug::LogError("DataManager.save: password not kept: " + error);
    };
    if (p.empty())
        engine::Credentials::store().Erase(kSecretName, done);
    else
        engine::Credentials::store().Store(kSecretName, p, done);
}

// The answer arrives on a later frame; it fills the record then, unless it was set since.
void LoadSecret() {
    engine::Credentials::store().Lookup(kSecretName, [](const engine::CredentialLookup& lookup) {
        if (!lookup.ok()) {
            engine::Debug::LogError("DataManager.load: password not read: " + lookup.error);
            return;
        }
        if (!lookup.secret || !DataManager::persistentData.p.empty())
            return;
        DataManager::persistentData.p = *lookup.secret;
        if (DataManager* manager = DataManager::instance.get())
            manager->data.p = *lookup.secret;
    });
}

[[maybe_unused]] const bool kRegistered = [] {
    engine::ProcessState::Register(&DataManager::persistentData, [] {
        DataManager::instance.Reset();
        DataManager::persistentData = {};
        DataManager::fileLocation.clear();
    });
    return true;
}();

} // namespace

void DataManager::Awake() {
    instance = this;
    persistentData = data;
    fileLocation = engine::Application::persistentDataPath() + "/screenshot.png";
    load();
}

void DataManager::saveIns() {
    save();
}

// The new record is written beside the old one and renamed over it, so a crash or a full disk
// never leaves half a record. The password goes to the credential store instead.
void DataManager::save() {
    if (fileLocation.empty()) {
        engine::Debug::LogError("DataManager.save: no record file yet");
        return;
    }
    std::string temporary = fileLocation + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << persistentData.Serialize();
        file.close();
        if (!file) {
            engine::Debug::LogError("DataManager.save: cannot write " + temporary);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temporary, fileLocation, ec);
    if (ec) {
        engine::Debug::LogError("DataManager.save: cannot replace " + fileLocation + ": " +
                                ec.message());
        fs::remove(temporary, ec);
        return;
    }
    SaveSecret(persistentData.p);
}

void DataManager::load() {
    std::error_code ec;
    if (fileLocation.empty() || !fs::exists(fileLocation, ec))
        return;
    std::ifstream file(fileLocation, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<PersistedData> record =
        file ? PersistedData::Deserialize(text.str(), error) : std::nullopt;
    if (!record) {
        engine::Debug::LogError("DataManager.load: " + fileLocation +
                                " not read: " + (error.empty() ? "cannot read the file" : error));
        return;
    }
    // The file never holds the password: the one in memory stays until the store answers.
    record->p = persistentData.p;
    persistentData = *record;
    if (DataManager* manager = instance.get())
        manager->data = *record;
    LoadSecret();
}

} // namespace client
