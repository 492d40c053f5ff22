/*
 * Checks the text validation used for sign-in forms against a table of inputs and expected
 * answers. Each row names its check by a string, which Check turns into the call, so a new check
 * needs a branch there as well as its rows. A separate test covers the match counting for regular
 * expressions.
 */
#include "client/signin/Validation.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace client {
namespace {

struct Case {
    const char* check;
    std::string text;
    bool expected;
};

bool Check(const Case& c) {
    const std::string check = c.check;
    if (check == "HasEmptyChars")
        return Validation::HasEmptyChars(c.text);
    if (check == "HasUpperCaseAlphabet")
        return Validation::HasUpperCaseAlphabet(c.text);
    if (check == "HasLowerCaseAlphabet")
        return Validation::HasLowerCaseAlphabet(c.text);
    if (check == "HasNumber")
        return Validation::HasNumber(c.text);
    if (check == "IsEmail")
        return Validation::IsEmail(c.text);
    if (check == "IsStrongPassword")
        return Validation::IsStrongPassword(c.text);
    if (check == "HasLengthBetween0And0")
        return Validation::HasLengthBetween(c.text, 0, 0);
    if (check == "HasLengthBetween2And3")
        return Validation::HasLengthBetween(c.text, 2, 3);
    // The false below would look like a correct answer in a row that expects false, so an unknown
    // name is reported as a failure of its own.
    ADD_FAILURE() << "unknown check " << check;
    return false;
}

// The password rows pin a length of 8 to 15: "Abcdefg1" has 8 characters and passes, 7 or 16 fail.
// An e-mail address may stand inside other text, but two addresses in one text are refused.
TEST(ValidationTest, ChecksAnswerAsTheirPatternsSay) {
    // The length rows show that neither bytes nor code points are counted, but UTF-16 units: two
    // accented letters count 2, one emoji also 2, and two emoji 4, which is over the limit of 3.
    const Case cases[] = {
        {"HasEmptyChars", "two words", true},
        {"HasEmptyChars", "line\nfeed", true},
        {"HasEmptyChars", "form\ffeed", true},
        {"HasEmptyChars", "back\bspace", true},
        {"HasEmptyChars", "tab\tonly", false},
        {"HasEmptyChars", "carriage\rreturn", false},
        {"HasEmptyChars", "", false},
        {"HasUpperCaseAlphabet", "abcD", true},
        {"HasUpperCaseAlphabet", "abc\u00C9", false},
        {"HasLowerCaseAlphabet", "ABCd", true},
        {"HasLowerCaseAlphabet", "ABC1", false},
        {"HasNumber", "abc7", true},
        {"HasNumber", "abc", false},
        {"IsEmail", "ann@mail.com", true},
        {"IsEmail", "my name ann_1@mail.co ok", true},
        {"IsEmail", "ann@m.com", false},
        {"IsEmail", "ann@mail.c", false},
        {"IsEmail", "ann@mail.com bob@mail.com", false},
        {"IsEmail", "", false},
        {"IsStrongPassword", "Abcdefg1", true},
        {"IsStrongPassword", "Abcdefg1 ", false},
        {"IsStrongPassword", "Abcdef1", false},
        {"IsStrongPassword", "Abcdefghijklmn1", true},
        {"IsStrongPassword", "Abcdefghijklmno1", false},
        {"IsStrongPassword", "abcdefg1", false},
        {"IsStrongPassword", "ABCDEFG1", false},
        {"IsStrongPassword", "Abcdefgh", false},
        {"HasLengthBetween0And0", "", true},
        {"HasLengthBetween0And0", "a", false},
        {"HasLengthBetween2And3", "\u00E9\u00E9", true},
        {"HasLengthBetween2And3", "\U0001F600", true},
        {"HasLengthBetween2And3", "\U0001F600\U0001F600", false},
        {"HasLengthBetween2And3", "a\xFF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.check) + "(\"" + c.text + "\")");
        EXPECT_EQ(Check(c), c.expected);
    }
}

TEST(ValidationTest, MatchesAreCountedWithoutOverlapAndBadPatternsCountNone) {
    // Matches start at 0 and 2; counting overlaps would give 3.
    EXPECT_EQ(Validation::GetRegexMatchCount("aaaa", "aa"), 2);
    EXPECT_EQ(Validation::GetRegexMatchCount("a1b2c3", "[0-9]"), 3);
    EXPECT_EQ(Validation::GetRegexMatchCount("abc", "(unclosed"), 0);
}

} // namespace
} // namespace client
