#pragma once

#include <cstdint>
#include <string>

namespace client {

/// Field checks by regular expression. Texts are UTF-8; lengths count UTF-16 units, so a
/// character outside the basic plane counts twice, as on the platforms the limits come from.
class Validation {
public:
    /// Non-overlapping matches of the ECMAScript `pattern` in `s`; 0 for a pattern that does not
    /// compile.
    static std::int32_t GetRegexMatchCount(const std::string& s, const std::string& pattern);
    /// A space, line feed, form feed or backspace (not a tab or carriage return).
    static bool HasEmptyChars(const std::string& s);
    static bool HasUpperCaseAlphabet(const std::string& s);
    static bool HasLowerCaseAlphabet(const std::string& s);
    static bool HasNumber(const std::string& s);
    /// min <= length <= max.
    static bool HasLengthBetween(const std::string& s, std::int32_t min, std::int32_t max);
    /// Exactly one "word@word.word" in the text (two or more characters after the at sign and
    /// after the dot).
    static bool IsEmail(const std::string& s);
    /// No empty characters, 8 to 15 long, an upper-case and a lower-case letter and a digit.
    static bool IsStrongPassword(const std::string& s);

    /// The text's length in UTF-16 units (a malformed byte counts as one).
    static std::int32_t Utf16Length(const std::string& s);
};

} // namespace client
