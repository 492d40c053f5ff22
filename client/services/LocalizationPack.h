#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace client {

// A language pack read from its text: the "Lang_Key", the "Lang_Rev" and every member.
// Shipped, saved and downloaded packs share this format.
struct LocalizationPack {
    std::string key;
    int rev = 0;
    nlohmann::json strings;

    // The pack in `text`, or nothing with `error` saying why it cannot be used.
    static std::optional<LocalizationPack> Parse(std::string_view text, std::string& error);
    // A "Lang_Rev" value: a JSON integer or a string of decimal digits, within 32 bits.
    static std::optional<int> ParseRevision(const nlohmann::json& value);
};

} // namespace client
