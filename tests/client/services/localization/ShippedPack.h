#pragma once

#include "client/services/Localization.h"

#include <gtest/gtest.h>
#include <string>

namespace client {

// A pack the app ships, by key.
inline Localization::LanguageData ShippedPack(const std::string& key) {
    for (Localization::LanguageData& language : Localization::ShippedLanguages()) {
        if (language.textAsset && language.textAsset->find("\"" + key + "\"") != std::string::npos)
            return language;
    }
    ADD_FAILURE() << "no shipped pack " << key;
    return {};
}

// The "Lang_Rev" of a pack the app ships.
inline int ShippedRevision(const std::string& key) {
    const Localization::LanguageData pack = ShippedPack(key);
    return pack.textAsset ? nlohmann::json::parse(*pack.textAsset).value("Lang_Rev", 0) : 0;
}

} // namespace client
