#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// The server's checks of sign-in fields. Each returns nothing when the value is good, else the
// message the player reads. Texts a player types reach them in NFKC (`Nfkc`), so that look-alike
// forms are one text; user names are then unique ignoring ASCII case and shown as given.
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
    // A "+", 15 digits and a space or dash between each two.
    static constexpr std::size_t kPhoneMax = 30;
    static constexpr std::size_t kImageMax = 512;
    static constexpr std::size_t kDeviceFieldMax = 128;
    static constexpr std::size_t kReferralMax = 16;
    static constexpr std::size_t kAccessTokenMax = 2048;

    // 3 to 20 of A-Z a-z 0-9 _ . -, nothing invisible.
    static std::optional<std::string> UserName(std::string_view name);
    // 6 to 128 characters, no control characters.
    static std::optional<std::string> Password(std::string_view password);
    // local@domain.tld: one at sign, no spaces or invisible characters, a dot in the domain.
    static std::optional<std::string> Email(std::string_view email);
    // Digits with an optional leading +, spaces and dashes between; 6 to 15 digits.
    static std::optional<std::string> Phone(std::string_view phone);
    // At most 40 characters, nothing invisible.
    static std::optional<std::string> Nickname(std::string_view nickname);
    // Empty, or an http(s) address.
    static std::optional<std::string> Image(std::string_view image);
    // Device type and identifier: short printable texts.
    static std::optional<std::string> DeviceField(std::string_view what, std::string_view value);
    // A bearer token (RFC 6750 b64token) of at most 2048 characters: nothing that could end
    // or split the header it travels in.
    static std::optional<std::string> AccessToken(std::string_view token);
};

// The key that makes names unique: ASCII letters folded to lower case, the rest as is.
std::string FoldUserName(std::string_view name);
// The key that makes e-mail addresses unique: ASCII letters folded to lower case.
std::string EmailKey(std::string_view email);
// The key that makes phone numbers unique: the digits and a leading +, without spaces or dashes.
std::string PhoneKey(std::string_view phone);

// True for RFC 6750's b64token: 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/" ) *"=".
bool IsBearerToken(std::string_view token);

// True when `version` is below `minimum`, both dotted numbers ("1.2.10"; missing parts count
// as 0); nothing when either is not such a text.
std::optional<bool> IsVersionBelow(std::string_view version, std::string_view minimum);

} // namespace server
