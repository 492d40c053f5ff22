// Feeds arbitrary text to every sign-in field rule. Whatever a rule accepts must be what its
// rule says and what the account store can hold: bounded, free of control characters, and for
// the unique name, a folding that is stable and keeps the name acceptable.
#include "server/accounts/FieldRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using server::FieldRules;

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

void Require(bool holds) {
    if (!holds)
        std::abort();
}

// A refusal is a message the player reads: never empty.
bool Accepted(const std::optional<std::string>& problem) {
    Require(!problem || !problem->empty());
    return !problem;
}

void CheckUserName(std::string_view text) {
    if (!Accepted(FieldRules::UserName(text)))
        return;
    Require(text.size() >= FieldRules::kUserNameMin && text.size() <= FieldRules::kUserNameMax);
    Require(!HasControl(text) && text.find(' ') == std::string_view::npos);
    const std::string key = server::FoldUserName(text);
    Require(key.size() == text.size() && server::FoldUserName(key) == key);
    Require(Accepted(FieldRules::UserName(key)));
}

void CheckEmail(std::string_view text) {
    if (!Accepted(FieldRules::Email(text)))
        return;
    Require(text.size() <= FieldRules::kEmailMax && !HasControl(text));
    const auto at = text.find('@');
    Require(at != std::string_view::npos && at > 0 && text.rfind('@') == at);
    const auto domain = text.substr(at + 1);
    const auto dot = domain.rfind('.');
    Require(dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size());
}

void CheckPhone(std::string_view text) {
    if (!Accepted(FieldRules::Phone(text)))
        return;
    const auto digits =
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    Require(digits >= static_cast<long>(FieldRules::kPhoneDigitsMin) &&
            digits <= static_cast<long>(FieldRules::kPhoneDigitsMax));
    Require(text.front() == '+' || (text.front() >= '0' && text.front() <= '9'));
    Require(text.back() >= '0' && text.back() <= '9');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckUserName(text);
    CheckEmail(text);
    CheckPhone(text);
    // Passwords and nicknames count characters, so bytes bound them only loosely.
    if (Accepted(FieldRules::Password(text)))
        Require(text.size() >= FieldRules::kPasswordMin &&
                text.size() <= 4 * FieldRules::kPasswordMax && !HasControl(text));
    if (Accepted(FieldRules::Nickname(text)))
        Require(text.size() <= 4 * FieldRules::kNicknameMax && !HasControl(text));
    if (Accepted(FieldRules::Image(text)) && !text.empty())
        Require(text.size() <= FieldRules::kImageMax && !HasControl(text) &&
                (text.starts_with("http://") || text.starts_with("https://")));
    if (Accepted(FieldRules::DeviceField("device type", text)))
        Require(text.size() <= FieldRules::kDeviceFieldMax && !HasControl(text));
    // A token travels in a header line: nothing may end or split it.
    if (Accepted(FieldRules::AccessToken(text)))
        Require(!text.empty() && text.size() <= FieldRules::kAccessTokenMax &&
                text.find_first_of(" \t\r\n:,;\"") == std::string_view::npos && !HasControl(text) &&
                server::IsBearerToken(text));
    return 0;
}
