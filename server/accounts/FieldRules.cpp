/*
 * Checks and normalises sign-in texts without keeping state. Each rule returns the first problem
 * it meets as a message, so the order of its checks decides what the player reads. The key
 * functions only fold a text for comparison and reject nothing, so validity has to be settled by
 * the matching rule.
 */
#include "server/accounts/FieldRules.h"

#include "server/accounts/UnicodeText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace server {
namespace {

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Bytes are read as unsigned because a UTF-8 byte from 0x80 up can be negative as a plain char and
// would then count as below 0x20.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// Splits at the dots, so "1.2.10" gives {1, 2, 10}. An empty part, as in "1..2" or an empty text,
// makes the whole text invalid.
std::optional<std::vector<std::uint64_t>> ParseVersion(std::string_view text) {
    std::vector<std::uint64_t> parts;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    // Runs one step past the last character, so that the end of the text closes the last part as a
    // dot would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            if (digits == 0) {
                return std::nullopt;
            }
            parts.push_back(value);
            value = 0;
            digits = 0;
        } else if (text[i] >= '0' && text[i] <= '9' && digits < 9) {
            // At most nine digits of a part get here, so the value stays below 1000000000 and
            // cannot overflow.
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

} // namespace

std::string FoldUserName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return folded;
}

std::string EmailKey(std::string_view email) {
    return FoldUserName(email);
}

// "+49 170-12" becomes "+4917012"; the same digits without the plus remain a different key.
std::string PhoneKey(std::string_view phone) {
    std::string key;
    std::copy_if(phone.begin(), phone.end(), std::back_inserter(key),
                 [](char c) { return c != ' ' && c != '-'; });
    return key;
}

// Checks the characters up to the last one that is not "=": for "ab==" that is index 1, so two are
// checked. An "=" further in, as in "a=b", fails the character test, and a token of nothing but
// "=" has no such index.
bool IsBearerToken(std::string_view token) {
    const auto padding = token.find_last_not_of('=');
    if (padding == std::string_view::npos) {
        return false;
    }
    return std::all_of(token.begin(), token.begin() + static_cast<std::ptrdiff_t>(padding) + 1,
                       [](char c) {
                           return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
                                  c == '+' || c == '/';
                       });
}

std::optional<std::string> FieldRules::UserName(std::string_view name) {
    if (HasInvisible(name)) {
        return std::string("User name may not hold invisible characters");
    }
    // size() counts bytes, which equals characters for an accepted name, since the check below
    // lets only ASCII through.
    if (name.size() < kUserNameMin || name.size() > kUserNameMax) {
        return "User name must have " + std::to_string(kUserNameMin) + " to " +
               std::to_string(kUserNameMax) + " characters";
    }
    const bool allowed = std::all_of(name.begin(), name.end(), [](char c) {
        return IsAsciiAlnum(c) || c == '_' || c == '.' || c == '-';
    });
    if (!allowed) {
        return std::string("User name may only hold letters, digits, '_', '.' and '-'");
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::Password(std::string_view password) {
    const std::size_t characters = CharacterCount(password);
    if (characters < kPasswordMin) {
        return "Password must have at least " + std::to_string(kPasswordMin) + " characters";
    }
    if (characters > kPasswordMax) {
        return "Password must have at most " + std::to_string(kPasswordMax) + " characters";
    }
    if (HasControl(password)) {
        return std::string("Password may not hold control characters");
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::Email(std::string_view email) {
    const std::string invalid = "Invalid e-mail address";
    const auto at = email.find('@');
    if (email.size() > kEmailMax || at == std::string_view::npos || at == 0 ||
        email.find('@', at + 1) != std::string_view::npos || HasInvisible(email) ||
        email.find(' ') != std::string_view::npos) {
        return invalid;
    }
    const auto domain = email.substr(at + 1);
    const auto dot = domain.rfind('.');
    // An empty domain has no dot, so it is refused before front() is reached. The last dot needs a
    // character after it: in "a." it is at 1, and 1 + 2 > 2 refuses the address.
    if (dot == std::string_view::npos || dot == 0 || dot + 2 > domain.size() ||
        domain.find("..") != std::string_view::npos || domain.front() == '.') {
        return invalid;
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::Phone(std::string_view phone) {
    const std::string invalid = "Invalid phone number";
    if (phone.size() > kPhoneMax) {
        return "Phone number must have at most " + std::to_string(kPhoneMax) + " characters";
    }
    std::size_t digits = 0;
    // A plus passes only as the first character, a space or dash only after some digit and before
    // the end. Neither is counted, so the digit limits below see digits alone.
    for (std::size_t i = 0; i < phone.size(); ++i) {
        const char c = phone[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '+' && i == 0) {
        } else if ((c == ' ' || c == '-') && digits > 0 && i + 1 < phone.size()) {
        } else {
            return invalid;
        }
    }
    if (digits < kPhoneDigitsMin || digits > kPhoneDigitsMax) {
        return "Phone number must have " + std::to_string(kPhoneDigitsMin) + " to " +
               std::to_string(kPhoneDigitsMax) + " digits";
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::Nickname(std::string_view nickname) {
    if (CharacterCount(nickname) > kNicknameMax) {
        return "Nickname must have at most " + std::to_string(kNicknameMax) + " characters";
    }
    if (HasControl(nickname)) {
        return std::string("Nickname may not hold control characters");
    }
    if (HasInvisible(nickname)) {
        return std::string("Nickname may not hold invisible characters");
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::Image(std::string_view image) {
    if (image.empty()) {
        return std::nullopt;
    }
    const bool web = image.starts_with("http://") || image.starts_with("https://");
    if (!web || image.size() > kImageMax || HasControl(image) ||
        image.find(' ') != std::string_view::npos) {
        return std::string("Invalid picture address");
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::DeviceField(std::string_view what, std::string_view value) {
    if (value.size() > kDeviceFieldMax || HasInvisible(value)) {
        return "Invalid " + std::string(what);
    }
    return std::nullopt;
}

std::optional<std::string> FieldRules::AccessToken(std::string_view token) {
    // Testing the length first keeps the character scan within kAccessTokenMax bytes.
    if (token.size() > kAccessTokenMax || !IsBearerToken(token)) {
        return std::string("Invalid access token");
    }
    return std::nullopt;
}

// An empty result means one text did not parse; callers must tell it apart from false, which means
// new enough.
std::optional<bool> IsVersionBelow(std::string_view version, std::string_view minimum) {
    auto have = ParseVersion(version);
    auto need = ParseVersion(minimum);
    if (!have || !need) {
        return std::nullopt;
    }
    // Pads both lists with zeros to one length, because a vector that is a prefix of another
    // compares as smaller: "1.2" would otherwise be below "1.2.0". Parts compare as numbers, so
    // "1.10" is not below "1.9".
    const std::size_t size = std::max(have->size(), need->size());
    have->resize(size, 0);
    need->resize(size, 0);
    return *have < *need;
}

} // namespace server
