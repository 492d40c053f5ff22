/*
 * Builds the character and e-mail checks on one regular-expression match counter, while length is
 * found by walking the UTF-8 bytes. The password check combines these. Nothing is kept between
 * calls, so a pattern is compiled anew each time.
 */
#include "client/signin/Validation.h"

#include <iterator>
#include <regex>

namespace client {

// Only the number of matches matters, so nosubs drops the capture groups. The default-constructed
// iterator marks the end: "a1b22" with "[0-9]" gives 3.
std::int32_t Validation::GetRegexMatchCount(const std::string& s, const std::string& pattern) {
    std::regex expression;
    try {
        expression = std::regex(pattern, std::regex::ECMAScript | std::regex::nosubs);
    } catch (const std::regex_error&) {
        return 0;
    }
    return static_cast<std::int32_t>(std::distance(
        std::sregex_iterator(s.begin(), s.end(), expression), std::sregex_iterator()));
}

// Inside the brackets \b means a backspace, not a word boundary.
bool Validation::HasEmptyChars(const std::string& s) {
    return GetRegexMatchCount(s, "[ \\n\\f\\b]") > 0;
}

bool Validation::HasUpperCaseAlphabet(const std::string& s) {
    return GetRegexMatchCount(s, "[A-Z]") > 0;
}

bool Validation::HasLowerCaseAlphabet(const std::string& s) {
    return GetRegexMatchCount(s, "[a-z]") > 0;
}

bool Validation::HasNumber(const std::string& s) {
    return GetRegexMatchCount(s, "[0-9]") > 0;
}

bool Validation::HasLengthBetween(const std::string& s, std::int32_t min, std::int32_t max) {
    const std::int32_t length = Utf16Length(s);
    return min <= length && length <= max;
}

bool Validation::IsEmail(const std::string& s) {
    return GetRegexMatchCount(s, "\\w+@\\w{2,}\\.\\w{2,}") == 1;
}

bool Validation::IsStrongPassword(const std::string& s) {
    return !HasEmptyChars(s) && HasLengthBetween(s, 8, 15) && HasUpperCaseAlphabet(s) &&
           HasLowerCaseAlphabet(s) && HasNumber(s);
}

std::int32_t Validation::Utf16Length(const std::string& s) {
    std::int32_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The bounds test comes first and guards the loop, which would otherwise read past the end
        // of a cut-off sequence.
        bool wellFormed = length != 0 && i + length <= s.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k)
            wellFormed = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // Only one byte is skipped, so a broken sequence does not swallow what follows: 0xC3 then
        // 'a' counts 2.
        if (!wellFormed) {
            ++units;
            ++i;
            continue;
        }
        // Four-byte characters need a surrogate pair in UTF-16, hence two units.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

} // namespace client
