#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticEvent.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace client {

// The language manager: every known pack (shipped, saved on the device, downloaded at start),
// the current language and text look-up by key. One lives for the whole run; a second one
// destroys its own object. Each start shows "En-IN" once that pack is known, and the language
// the player chose last (the setting "language") as soon as its pack is. Frame loop only.
class Localization : public engine::Component {
public:
    // One pack in memory.
    struct LanguageData {
        std::string key;                      // its "Lang_Key"
        int rev = 0;                          // its "Lang_Rev"
        std::optional<std::string> textAsset; // the text of a pack shipped with the app
        std::string textFileLocation;         // the path of a saved pack, or empty
        nlohmann::json strings;               // the parsed pack
    };
    // Language key -> pack, in the order keys were first added; a pack added again under a
    // known key replaces that one in place.
    using LanguagesDictionary = nlohmann::ordered_map<std::string, LanguageData>;

    static LanguagesDictionary languagesDictionary;
    static std::string currentLanguageKey;
    static const std::string fallbackLanguageKey;
    // Setting: the language the player chose last.
    static constexpr const char* kChosenLanguageKey = "language";
    // Loading has run in this process.
    static bool initialized;
    // Writes the manager's step-by-step debug lines.
    static bool debug;
    static engine::Ref<Localization> instance;

    // The current language was set (also to the same key).
    static engine::StaticEvent<> CurrentLanguageUpdated;
    // A pack was added or replaced.
    static engine::StaticEvent<> NewLanguageAdded;

    // The web address of the downloadable-languages list, read at every request: the app points
    // it at the server it plays on, FollowWebSide at the web side a handshake announced.
    static std::string downloadableLanguagesAddress;

    // The packs shipped with the app (set up in the scene; the built-in packs by default).
    std::vector<LanguageData> languages = ShippedLanguages();

    // The text of `key` in the current language, else in the fallback language (the shipped
    // one while no pack is loaded); `key` itself when no pack has it at all; empty when the
    // pack in use has no such text.
    static std::string GetString(const std::string& key);
    // The same, with "{0}", "{1}"... replaced by `values` in order.
    static std::string GetString(const std::string& key, const std::vector<std::string>& values);
    // A text as the server sent it: the pack in use translates it when it has it as a key, or
    // a key with markers that it fits ("No join request from {0} waits", see
    // ServerTextPattern.h), its values put in the translation's markers; otherwise it is shown
    // as sent.
    static std::string ServerText(const std::string& sent);
    // The name a pack gives its own language ("language_name"), else its key.
    static std::string LanguageName(const std::string& key);
    static void SetCurrentLanguage(const std::string& key);
    // The player's choice: current from now on and at the next start.
    static void ChooseLanguage(const std::string& key);
    // Makes sure a manager exists, so a scene loaded first still finds its texts.
    static void Ensure();
    // Parses and adds a pack (see LanguageData); false when it cannot be used.
    static bool AddNewLanguage(LanguageData data);
    // The persistent data folder + "/Localization/".
    static std::string downloadedLanguagesLocation();
    // The packs built into the app, as `textAsset` entries.
    static std::vector<LanguageData> ShippedLanguages();
    // A handshake made `address` the list's address. Once the manager has started, the list is
    // asked for again unless the latest request went to that address and has not failed; the
    // packs already known stay.
    static void FollowWebSide(const std::string& address);

protected:
    void OnEnable() override;

private:
    void AddShippedLanguages();
    static void AddDownloadedLanguages();
    static void GetDownloadableLanguages();
    static void OnLanguagesList(const std::string& text);
    static void SaveDownloadedLanguage(const std::string& text);
};

} // namespace client
