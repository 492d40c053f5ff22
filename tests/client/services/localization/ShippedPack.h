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

} // namespace client
