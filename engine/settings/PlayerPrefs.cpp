/*
 * Holds the settings in a typed in-memory map that is filled from a JSON file at first use and
 * written back as a whole by Save. Accessors that touch a key load the file first, and changes
 * only mark the store dirty. Choosing a folder, Reload and the per-engine reset return the store
 * to its unloaded state, so the next access reads from disk.
 */
#include "engine/settings/PlayerPrefs.h"

#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include <variant>

namespace engine {

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

// A dirty store is also a loaded one, because the functions that set the flag call Load first.
// Save relies on this and does not load.
struct Store {
    std::string folderOverride;
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
};

Store& store() {
    static Store s;
    // The static's initialiser runs once, so the reset is registered a single time however often
    // store() is called.
    static const bool registered = [] {
        // The cache is per engine; the folder choice is configuration and stays.
        ProcessState::Register(&s, [] {
            s.loaded = false;
            s.dirty = false;
            s.values.clear();
        });
        return true;
    }();
    (void)registered;
    return s;
}

fs::path DefaultFolder() {
    // A relative XDG_CONFIG_HOME is passed over: with "cfg" there and HOME=/home/user the result
    // is /home/user/.config/marigolds. The temporary directory serves when neither variable is
    // usable.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        return fs::path(xdg) / "marigolds";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".config" / "marigolds";
    return fs::temp_directory_path() / "marigolds";
}

// The copy matters because the next successful Save replaces the unreadable file. A later corrupt
// file overwrites the earlier copy.
void KeepCorruptCopy(const fs::path& file, const std::string& reason) {
    fs::path copy = file;
    copy += ".corrupt";
    std::error_code ec;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
    Debug::LogError(
        "Settings file " + file.string() + " is unreadable (" + reason +
        "); starting with empty settings" +
        (ec ? "; could not keep a copy: " + ec.message() : "; kept a copy as " + copy.string()));
}

// A number cut down to an int would be another setting than the one written.
bool FitsInt(const nlohmann::json& v) {
    // The parser stores non-negative integers as unsigned, so they are compared as such; read as
    // signed, a huge one could turn negative and pass. 3000000000 exceeds INT_MAX (2147483647) and
    // is refused.
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    const auto n = v.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

void Load(Store& s) {
    if (s.loaded)
        return;
    // Set before reading, so a missing or corrupt file is handled once and not again at each
    // access.
    s.loaded = true;
    s.values.clear();
    const fs::path file = PlayerPrefs::filePath();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value; an empty file ends up
    // here too.
    nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        KeepCorruptCopy(file, doc.is_discarded() ? "not JSON" : "not a JSON object");
        return;
    }
    // The JSON number kind picks the stored type: 1 becomes an int and 1.0 a float. A float beyond
    // FLT_MAX, such as 1e39, is ignored, since converting it to float would be undefined.
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_integer() && FitsInt(v))
            s.values[key] = v.get<int>();
        else if (v.is_number_float() && std::abs(v.get<double>()) <= FLT_MAX)
            s.values[key] = v.get<float>();
        else if (v.is_string())
            s.values[key] = v.get<std::string>();
        else
            Debug::LogWarning("Settings file " + file.string() + ": ignored key '" + key +
                              "' of a kind or size the settings cannot hold");
    }
}

template <class T> void Set(const std::string& key, T value) {
    Store& s = store();
    // Loading must come first: a Load after the assignment would clear the map and lose the new
    // value.
    Load(s);
    s.values[key] = std::move(value);
    s.dirty = true;
}

template <class T> T Get(const std::string& key, T fallback) {
    Store& s = store();
    Load(s);
    auto it = s.values.find(key);
    if (it == s.values.end())
        return fallback;
    // Kinds are not converted: an int 3 read through GetFloat gives the fallback.
    if (const T* v = std::get_if<T>(&it->second))
        return *v;
    return fallback;
}

// write() may accept fewer bytes than asked. If 60 of 100 go out, the next round starts at offset
// 60 and asks for the remaining 40.
bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    return Get(key, fallback);
}
float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    return Get(key, fallback);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    return Get(key, fallback);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = store();
    Load(s);
    return s.values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = store();
    Load(s);
    // Deleting an absent key leaves the store unchanged, so it causes no write.
    if (s.values.erase(key) != 0)
        s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = store();
    // Without this the store could still count as unloaded, and the next access would bring the
    // old values back from the file.
    Load(s);
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    Store& s = store();
    if (!s.dirty)
        return true;
    nlohmann::json doc = nlohmann::json::object();
    // Not a structured binding: clang before 16 (the fuzz build) cannot capture one.
    for (const auto& entry : s.values)
        std::visit([&](const auto& x) { doc[entry.first] = x; }, entry.second);
    const std::string text = doc.dump(2) + "\n";

    const fs::path dir = folder();
    const fs::path file = filePath();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Debug::LogError("Cannot save settings: cannot create " + dir.string() + ": " +
                        ec.message());
        return false;
    }
    // The temporary file sits beside the real one, so the rename stays within one directory and
    // swaps the file in one step.
    fs::path temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Debug::LogError("Cannot save settings: cannot write " + temp.string());
        return false;
    }
    // The data is flushed to disk before the rename, so the final name does not come to point at
    // contents still unwritten.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    // A failed write skips the rename, so the old settings file stays as it was.
    if (!written || std::rename(temp.c_str(), file.c_str()) != 0) {
        Debug::LogError("Cannot save settings to " + file.string());
        fs::remove(temp, ec);
        return false;
    }
    // Cleared only after the rename; a save that failed earlier leaves the store dirty and can be
    // tried again.
    s.dirty = false;
    return true;
}

// Unsaved changes are dropped, not carried into the new folder. An empty name goes back to the
// default folder.
void PlayerPrefs::SetFolder(std::string folder) {
    Store& s = store();
    s.folderOverride = std::move(folder);
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

std::string PlayerPrefs::folder() {
    Store& s = store();
    return s.folderOverride.empty() ? DefaultFolder().string() : s.folderOverride;
}

std::string PlayerPrefs::filePath() {
    return (fs::path(folder()) / "settings.json").string();
}

void PlayerPrefs::Reload() {
    Store& s = store();
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

} // namespace engine
