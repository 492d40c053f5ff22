#pragma once

#include <string>

namespace engine {

// The persistent settings store: int, float and string values under string keys, kept in
// "settings.json" in the settings folder ($XDG_CONFIG_HOME/marigolds or
// ~/.config/marigolds unless SetFolder chose another). Loaded on first use; Save writes a
// temporary file and renames it over the old one, so a crash never leaves half a file. A
// corrupt file is logged, copied aside as "settings.json.corrupt", and the store starts empty.
// Unsaved changes are saved when the engine shuts down or the app is paused. Frame loop only.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // The stored value, or `fallback` when the key is absent or holds another kind.
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the store if it changed; false (after logging why) when the file cannot be written.
    static bool Save();

    // Chooses the settings folder (tests, --config-dir) and drops what was loaded.
    static void SetFolder(std::string folder);
    static std::string folder();
    static std::string filePath();
    // Forgets the loaded values (unsaved changes are lost); the next use reads the file again.
    static void Reload();
};

} // namespace engine
