#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// The server's checks of sign-up fields. Each returns nothing when the value is good, else the
// message the player reads. User names are unique ignoring ASCII case and shown as typed.
class FieldRules {
public:
    static constexpr std::size_t kUserNameMin = 3;
    static constexpr std::size_t kUserNameMax = 20;
    static constexpr std::size_t kPasswordMin = 6;
    static constexpr std::size_t kPasswordMax = 128;
    static constexpr std::size_t kNicknameMax = 40;
    static constexpr std::size_t kEmailMax = 254;
    static constexpr std::size_t kPhoneDigitsMin = 6;
    static constexpr std::size_t kPhoneDigitsMax = 15;
    static constexpr std::size_t kImageMax = 512;
    static constexpr std::size_t kDeviceFieldMax = 128;
    static constexpr std::size_t kReferralMax = 16;

    // 3 to 20 of A-Z a-z 0-9 _ . -
    static std::optional<std::string> UserName(std::string_view name);
    // 6 to 128 bytes, no control characters.
    static std::optional<std::string> Password(std::string_view password);
    // local@domain.tld: one at sign, no spaces, a dot in the domain.
    static std::optional<std::string> Email(std::string_view email);
    // Digits with an optional leading +, spaces and dashes between; 6 to 15 digits.
    static std::optional<std::string> Phone(std::string_view phone);
    static std::optional<std::string> Nickname(std::string_view nickname);
    // Empty, or an http(s) address.
    static std::optional<std::string> Image(std::string_view image);
    // Device type and identifier: short printable texts.
    static std::optional<std::string> DeviceField(std::string_view what, std::string_view value);
};

// The key that makes names unique: ASCII letters folded to lower case, the rest as is.
std::string FoldUserName(std::string_view name);

// True when `version` is below `minimum`, both dotted numbers ("1.2.10"; missing parts count
// as 0); nothing when either is not such a text.
std::optional<bool> IsVersionBelow(std::string_view version, std::string_view minimum);

} // namespace server
