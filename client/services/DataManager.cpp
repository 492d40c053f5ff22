#include "DataManager.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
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
// never leaves half a record.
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
    }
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
    // The file never holds the password; the one in memory stays.
    record->p = persistentData.p;
    persistentData = *record;
    if (DataManager* manager = instance.get())
        manager->data = *record;
}

} // namespace client
