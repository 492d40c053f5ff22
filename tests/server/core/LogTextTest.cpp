/*
 * Pins how text is made fit for a single log line: control characters and broken UTF-8 become
 * backslash escapes, while printable text passes unchanged. A table of inputs drives the escaping
 * function directly, and a second test checks that the sink wrapper escapes a line before handing
 * it on.
 */
#include "server/core/LogText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Case {
    std::string name;
    std::string text;
    std::string logged;
};

std::vector<Case> Cases() {
    return {
        {"PlainText", "user ann joined Lobby", "user ann joined Lobby"},
        {"NewlineCannotStartALine", "a\nconnection 1: forged", "a\\x0aconnection 1: forged"},
        {"CarriageReturnAndTab", "a\rb\tc", "a\\x0db\\x09c"},
        {"TerminalEscape", "\x1b[2J", "\\x1b[2J"},
        {"NulAndDelete", "a\0b\x7f"s, "a\\x00b\\x7f"},
        {"C1NextLine",
         "a\xc2\x85"
         "b",
         "a\\u0085b"},
        {"LineSeparator",
         "a\xe2\x80\xa8"
         "b",
         "a\\u2028b"},
        {"RightToLeftOverride",
         "a\xe2\x80\xae"
         "b",
         "a\\u202eb"},
        {"PrintableUtf8Stays", "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8c\xbc",
         "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8c\xbc"},
        {"StrayByte",
         "a\xff"
         "b",
         "a\\xffb"},
        {"TruncatedSequence", "a\xc3", "a\\xc3"},
        {"OverlongForm", "\xc0\xaf", "\\xc0\\xaf"},
        {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"PastTheLastCodePoint", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"BackslashStays", "a\\x0ab", "a\\x0ab"},
    };
}

TEST(LogText, ControlCharactersAndBrokenUtf8AreEscapedPrintableTextIsKept) {
    for (const auto& [name, text, logged] : Cases()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(server::EscapeLogText(text), logged);
        // Holds because a backslash is left as it is.
        EXPECT_EQ(server::EscapeLogText(logged), logged) << "escaping twice changes nothing";
    }
}

TEST(LogText, TheSinkWritesOneEscapedLinePerLine) {
    std::vector<std::string> lines;
    const auto sink =
        server::EscapingLogSink([&](std::string_view line) { lines.emplace_back(line); });
    sink("no extension handles \"x\nconnection 2: forged\"");
    EXPECT_EQ(lines,
              std::vector<std::string>{"no extension handles \"x\\x0aconnection 2: forged\""});
}

} // namespace
