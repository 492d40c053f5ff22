#include "Localization.h"

#include "LocalizationDownloadList.h"
#include "LocalizationPack.h"
#include "LocalizationShippedPacks.h"
#include "client/signin/RestAPI.h"
#include "client/ui/Delayed.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace client {

Localization::LanguagesDictionary Localization::languagesDictionary;
std::string Localization::currentLanguageKey;
const std::string Localization::fallbackLanguageKey = "En-IN";
bool Localization::initialized = false;
bool Localization::debug = false;
engine::Ref<Localization> Localization::instance;
engine::StaticEvent<> Localization::CurrentLanguageUpdated;
engine::StaticEvent<> Localization::NewLanguageAdded;
std::string Localization::defaultDownloadableLanguagesInfoReqUrl =
    "http://127.0.0.1:9934/localization/languages";

namespace {

namespace fs = std::filesystem;

// Saved packs are named by a number in this range.
constexpr int kFirstFileNumber = 1000;
constexpr int kLastFileNumber = 9998;
// A saved pack takes effect this long after it arrives.
constexpr float kAddDelaySeconds = 1.0f;

[[maybe_unused]] const bool kRegistered = [] {
    engine::ProcessState::Register(&Localization::languagesDictionary, [] {
        Localization::languagesDictionary.clear();
        Localization::currentLanguageKey.clear();
        Localization::initialized = false;
        Localization::debug = false;
        Localization::instance.Reset();
    });
    return true;
}();

void DebugLine(const std::string& text) {
    if (Localization::debug)
        engine::Debug::Log(text);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return std::move(text).str();
}

// A file name not used yet in the folder, so a new pack never overwrites a
// saved one of another language; random first, as the folder is expected to be
// nearly empty.
std::optional<std::string> FreePackPath(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(kFirstFileNumber, kLastFileNumber);
    auto path = [&](int n) { return folder + std::to_string(n) + ".lang"; };
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string candidate = path(pick(random));
        if (!fs::exists(candidate, ec))
            return candidate;
    }
    for (int n = kFirstFileNumber; n <= kLastFileNumber; ++n) {
        if (!fs::exists(path(n), ec))
            return path(n);
    }
    return std::nullopt;
}

} // namespace

void Localization::OnEnable() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (initialized)
        return;
    AddShippedLanguages();
    AddDownloadedLanguages();
    GetDownloadableLanguages();
    initialized = true;
}

void Localization::AddShippedLanguages() {
    for (const LanguageData& data : languages)
        AddNewLanguage(data);
}

void Localization::AddDownloadedLanguages() {
    DebugLine("Adding downloaded languages");
    std::string folder = downloadedLanguagesLocation();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Debug::LogError("cannot create the language folder " + folder + ": " +
                                ec.message());
        return;
    }
    fs::directory_iterator it(folder, ec);
    if (ec) {
        engine::Debug::LogError("cannot list the language folder " + folder + ": " + ec.message());
        return;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        DebugLine("Adding downloaded language from " + it->path().string());
        LanguageData data;
        data.textFileLocation = it->path().string();
        AddNewLanguage(std::move(data));
    }
    if (ec)
        engine::Debug::LogError("cannot list the language folder " + folder + ": " + ec.message());
}

bool Localization::AddNewLanguage(LanguageData data) {
    std::string error;
    std::optional<std::string> text;
    std::string where = "a language pack";
    if (data.textAsset) {
        text = data.textAsset;
        where = "a shipped language pack";
    } else if (!data.textFileLocation.empty()) {
        where = data.textFileLocation;
        text = ReadWholeFile(data.textFileLocation, error);
    } else {
        text = data.strings.is_object() ? data.strings.dump() : std::string();
    }
    std::optional<LocalizationPack> pack =
        text ? LocalizationPack::Parse(*text, error) : std::nullopt;
    if (!pack) {
        DebugLine("Failed to add the language");
        engine::Debug::LogError("language pack from " + where + " not added: " + error);
        return false;
    }
    data.key = pack->key;
    data.rev = pack->rev;
    data.strings = std::move(pack->strings);
    std::string key = data.key;
    languagesDictionary[key] = std::move(data);
    NewLanguageAdded.Invoke();
    DebugLine("Language Added: " + key);
    if (currentLanguageKey.empty() && key == fallbackLanguageKey)
        SetCurrentLanguage(key);
    if (currentLanguageKey == key)
        SetCurrentLanguage(key);
    return true;
}

void Localization::GetDownloadableLanguages() {
    DebugLine("Getting downloadable languages");
    RestAPI::Get(
        downloadableLanguagesInfoReqUrl, [](std::string text) { OnLanguagesList(text); },
        [](std::string error) { engine::Debug::LogError("downloadable languages: " + error); });
}

void Localization::OnLanguagesList(const std::string& text) {
    DebugLine("downloading new languages");
    auto known = [](const std::string& key) -> std::optional<int> {
        auto it = languagesDictionary.find(key);
        if (it == languagesDictionary.end())
            return std::nullopt;
        return it->second.rev;
    };
    LocalizationDownloadList::Selection selection = LocalizationDownloadList::Select(text, known);
    for (const std::string& error : selection.errors)
        engine::Debug::LogError(error);
    for (const std::string& url : selection.urls) {
        RestAPI::Get(
            url, [](std::string pack) { SaveDownloadedLanguage(pack); },
            [url](std::string error) {
                engine::Debug::LogError("language pack " + url + ": " + error);
            });
    }
}

void Localization::SaveDownloadedLanguage(const std::string& text) {
    DebugLine("downloaded new language");
    std::string folder = downloadedLanguagesLocation();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::optional<std::string> path = FreePackPath(folder);
    if (!path) {
        engine::Debug::LogError("no free file name for a language pack in " + folder);
        return;
    }
    {
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            engine::Debug::LogError("cannot write the language pack " + *path);
            return;
        }
    }
    Delayed::Function(
        [location = *path] {
            LanguageData data;
            data.textFileLocation = location;
            AddNewLanguage(std::move(data));
        },
        kAddDelaySeconds);
    DebugLine("language file saved at " + *path);
}

std::string Localization::GetString(const std::string& key) {
    auto it = languagesDictionary.find(currentLanguageKey);
    if (it == languagesDictionary.end())
        it = languagesDictionary.find(fallbackLanguageKey);
    if (it == languagesDictionary.end())
        return key;
    const nlohmann::json& strings = it->second.strings;
    auto text = strings.find(key);
    if (text == strings.end())
        return "";
    return text->is_string() ? text->get<std::string>() : text->dump();
}

void Localization::SetCurrentLanguage(const std::string& key) {
    currentLanguageKey = key;
    CurrentLanguageUpdated.Invoke();
    DebugLine("Language Changed: " + key);
}

std::string Localization::downloadedLanguagesLocation() {
    return engine::Application::persistentDataPath() + "/Localization/";
}

std::vector<Localization::LanguageData> Localization::ShippedLanguages() {
    std::vector<LanguageData> shipped;
    for (const LocalizationShippedPack& pack : LocalizationShippedPacks()) {
        LanguageData data;
        data.textAsset = std::string(pack.text);
        shipped.push_back(std::move(data));
    }
    return shipped;
}

} // namespace client
