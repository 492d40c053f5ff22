#include "Localization.h"

#include "LocalizationDownloadList.h"
#include "LocalizationPack.h"
#include "LocalizationShippedPacks.h"
#include "client/services/RestAPI.h"
#include "client/services/ServerTextPattern.h"
#include "client/ui/Delayed.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace client {

namespace {
// Where the reference server's web side listens when nobody says otherwise.
constexpr const char* kDefaultListAddress = "http://127.0.0.1:9934/localization/languages";
} // namespace

Localization::LanguagesDictionary Localization::languagesDictionary;
std::string Localization::currentLanguageKey;
const std::string Localization::fallbackLanguageKey = "En-IN";
bool Localization::initialized = false;
bool Localization::debug = false;
engine::Ref<Localization> Localization::instance;
engine::StaticEvent<> Localization::CurrentLanguageUpdated;
engine::StaticEvent<> Localization::NewLanguageAdded;
std::string Localization::downloadableLanguagesAddress = kDefaultListAddress;

namespace {

namespace fs = std::filesystem;

// The latest request for the downloadable-languages list. Requests are numbered so that the
// answer to one a newer request superseded is dropped: the list that counts is the one of the
// web side the app plays on now.
struct ListRequest {
    std::string address;
    int serial = 0;
    bool failed = false;
};
ListRequest listRequest;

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
        Localization::downloadableLanguagesAddress = kDefaultListAddress;
        listRequest = {};
    });
    return true;
}();

// The shipped texts of the fallback language, for look-ups made before any pack is loaded
// (a scene built on its own, a controller of a test).
const nlohmann::json& ShippedFallbackStrings() {
    static const nlohmann::json strings = [] {
        for (const LocalizationShippedPack& shipped : LocalizationShippedPacks()) {
            std::string error;
            std::optional<LocalizationPack> pack = LocalizationPack::Parse(shipped.text, error);
            if (pack && pack->key == Localization::fallbackLanguageKey)
                return std::move(pack->strings);
        }
        return nlohmann::json::object();
    }();
    return strings;
}

// The strings of the loaded pack look-ups use: the current language's, else the fallback's;
// null while neither is loaded.
const nlohmann::json* LoadedStrings() {
    auto it = Localization::languagesDictionary.find(Localization::currentLanguageKey);
    if (it == Localization::languagesDictionary.end())
        it = Localization::languagesDictionary.find(Localization::fallbackLanguageKey);
    return it != Localization::languagesDictionary.end() ? &it->second.strings : nullptr;
}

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

// The name this app gives a saved pack: a number of the file range and ".lang".
bool IsSavedPackName(const fs::path& path) {
    std::string name = path.filename().string();
    if (name.size() != 9 || name.substr(4) != ".lang")
        return false;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + 4, n);
    return ec == std::errc{} && end == name.data() + 4 && n >= kFirstFileNumber &&
           n <= kLastFileNumber;
}

// The file in `folder` that holds the known pack with `key`, if it is a saved one.
std::optional<std::string> SavedFileOf(const std::string& key, const std::string& folder) {
    auto it = Localization::languagesDictionary.find(key);
    if (it == Localization::languagesDictionary.end() || it->second.textFileLocation.empty())
        return std::nullopt;
    fs::path file = fs::path(it->second.textFileLocation).lexically_normal();
    if (file.parent_path() != fs::path(folder).lexically_normal().parent_path())
        return std::nullopt;
    return it->second.textFileLocation;
}

// Written outside the folder and renamed over the target, so a crash leaves either the old
// pack or the new one there, and never half a file that every start would then read.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    fs::path target(path);
    fs::path temporary =
        target.parent_path().parent_path() /
        (target.parent_path().filename().string() + "-" + target.filename().string() + ".part");
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        error = "cannot rename " + temporary.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// A file of the language folder, with its pack when it holds one.
struct SavedFile {
    std::string path;
    std::optional<LocalizationPack> pack;
    fs::file_time_type written;
};

std::vector<SavedFile> ReadSavedFiles(const std::string& folder) {
    std::vector<SavedFile> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError))
            continue;
        SavedFile file{it->path().string(), std::nullopt, it->last_write_time(entryError)};
        std::string error;
        if (std::optional<std::string> text = ReadWholeFile(file.path, error))
            file.pack = LocalizationPack::Parse(*text, error);
        files.push_back(std::move(file));
    }
    if (ec)
        engine::Debug::LogError("cannot list the language folder " + folder + ": " + ec.message());
    return files;
}

// Deletes a copy of a pack that an older version left beside the one in use, when that is
// certain to lose nothing: the file has this app's own name and the same key, and the pack in
// use was read from `kept`, whose revision is at least as high.
void RemoveSupersededFile(const SavedFile& copy, const SavedFile& kept) {
    const std::string& key = copy.pack->key;
    auto inUse = Localization::languagesDictionary.find(key);
    bool safe = IsSavedPackName(copy.path) && inUse != Localization::languagesDictionary.end() &&
                inUse->second.textFileLocation == kept.path;
    if (!safe) {
        engine::Debug::Log(copy.path + " also holds language pack " + key + "; " + kept.path +
                           " is the one in use");
        return;
    }
    std::error_code ec;
    if (fs::remove(copy.path, ec))
        engine::Debug::Log("removed " + copy.path + ", an older copy of language pack " + key +
                           " (in use: " + kept.path + ")");
    else if (ec)
        engine::Debug::LogError("cannot remove " + copy.path + ": " + ec.message());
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
    std::vector<SavedFile> files = ReadSavedFiles(folder);
    // Older versions saved every download under a new name, so a key may have several files:
    // the highest revision is used, the newest write among equals.
    std::map<std::string, std::size_t> inUse;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].pack)
            continue;
        auto [best, added] = inUse.try_emplace(files[i].pack->key, i);
        const SavedFile& other = files[best->second];
        if (!added && std::pair(files[i].pack->rev, files[i].written) >=
                          std::pair(other.pack->rev, other.written))
            best->second = i;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].pack && inUse[files[i].pack->key] != i)
            continue;
        DebugLine("Adding downloaded language from " + files[i].path);
        LanguageData data;
        data.textFileLocation = files[i].path;
        AddNewLanguage(std::move(data));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].pack && inUse[files[i].pack->key] != i)
            RemoveSupersededFile(files[i], files[inUse[files[i].pack->key]]);
    }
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
    const bool chosen = key == engine::PlayerPrefs::GetString(kChosenLanguageKey);
    if ((currentLanguageKey.empty() && key == fallbackLanguageKey) ||
        (chosen && currentLanguageKey != key))
        SetCurrentLanguage(key);
    else if (currentLanguageKey == key)
        SetCurrentLanguage(key);
    return true;
}

void Localization::GetDownloadableLanguages() {
    const std::string address = downloadableLanguagesAddress;
    listRequest = {address, listRequest.serial + 1, false};
    const int serial = listRequest.serial;
    DebugLine("Getting downloadable languages from " + address);
    RestAPI::Get(
        address,
        [serial, address](std::string text) {
            if (serial != listRequest.serial) {
                DebugLine("dropped the languages list of " + address +
                          ": a newer request went out");
                return;
            }
            OnLanguagesList(text);
        },
        [serial, address](std::string error) {
            engine::Debug::LogError("downloadable languages from " + address + ": " + error);
            if (serial == listRequest.serial)
                listRequest.failed = true;
        });
}

void Localization::FollowWebSide(const std::string& address) {
    downloadableLanguagesAddress = address;
    // Before the start the first request goes there anyway.
    if (!initialized || (listRequest.address == address && !listRequest.failed))
        return;
    GetDownloadableLanguages();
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
    std::string error;
    std::optional<LocalizationPack> pack = LocalizationPack::Parse(text, error);
    if (!pack) {
        engine::Debug::LogError("downloaded language pack not saved: " + error);
        return;
    }
    std::string folder = downloadedLanguagesLocation();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A pack downloaded again replaces its saved file, so the folder keeps one file per key.
    std::optional<std::string> path = SavedFileOf(pack->key, folder);
    if (!path)
        path = FreePackPath(folder);
    if (!path) {
        engine::Debug::LogError("no free file name for a language pack in " + folder);
        return;
    }
    if (!WriteFileAtomically(*path, text, error)) {
        engine::Debug::LogError("cannot save the language pack " + *path + ": " + error);
        return;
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
    const nlohmann::json* loaded = LoadedStrings();
    const nlohmann::json& strings = loaded ? *loaded : ShippedFallbackStrings();
    auto text = strings.find(key);
    if (text == strings.end())
        return loaded ? "" : key;
    return text->is_string() ? text->get<std::string>() : text->dump();
}

std::string Localization::GetString(const std::string& key,
                                    const std::vector<std::string>& values) {
    return FillMarkers(GetString(key), values);
}

std::string Localization::ServerText(const std::string& sent) {
    const nlohmann::json* loaded = LoadedStrings();
    const nlohmann::json& strings = loaded ? *loaded : ShippedFallbackStrings();
    if (sent.empty())
        return sent;
    auto text = strings.find(sent);
    if (text != strings.end() && text->is_string() && !text->get_ref<const std::string&>().empty())
        return text->get<std::string>();
    for (const auto& [key, translation] : strings.items()) {
        if (!translation.is_string() || translation.get_ref<const std::string&>().empty())
            continue;
        if (auto values = MatchServerTextPattern(key, sent))
            return FillMarkers(translation.get_ref<const std::string&>(), *values);
    }
    return sent;
}

std::string Localization::LanguageName(const std::string& key) {
    auto it = languagesDictionary.find(key);
    if (it == languagesDictionary.end())
        return key;
    auto name = it->second.strings.find("language_name");
    if (name == it->second.strings.end() || !name->is_string() ||
        name->get_ref<const std::string&>().empty())
        return key;
    return name->get<std::string>();
}

void Localization::SetCurrentLanguage(const std::string& key) {
    currentLanguageKey = key;
    CurrentLanguageUpdated.Invoke();
    DebugLine("Language Changed: " + key);
}

void Localization::ChooseLanguage(const std::string& key) {
    engine::PlayerPrefs::SetString(kChosenLanguageKey, key);
    if (!engine::PlayerPrefs::Save())
        engine::Debug::LogWarning("the chosen language " + key + " could not be saved");
    SetCurrentLanguage(key);
}

void Localization::Ensure() {
    if (instance || engine::GameObject::Find("Localization") != nullptr)
        return;
    engine::GameObject::Create("Localization")->AddComponent<Localization>();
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
