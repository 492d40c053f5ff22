/*
 * Checks how text with markup is cut into runs, each with its text, colour, boldness and size. One
 * test body runs over a table of cases, parsing each with white, size 24 and not bold as the base
 * style. Tags that are understood vanish from the text and change the style of what follows, while
 * the others stay in the text as written.
 */
#include "RichText.h"

#include <gtest/gtest.h>

namespace app {
namespace {

constexpr Rgba kWhite = Rgba::Hex(0xFFFFFF);

// What one run must look like. Size is compared exactly, which works because the sizes used are
// whole numbers.
struct Expected {
    std::string text;
    Rgba colour;
    bool bold;
    float size;
};

struct Case {
    const char* name;
    const char* markup;
    std::vector<Expected> runs;
};

// Keeps the case name, not its bytes, in the test list.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RichTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextTest, SplitsIntoRuns) {
    const auto runs = ParseRichText(GetParam().markup, kWhite, 24, false);
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(runs.size(), GetParam().runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, GetParam().runs[i].text);
        EXPECT_EQ(runs[i].colour, GetParam().runs[i].colour);
        EXPECT_EQ(runs[i].bold, GetParam().runs[i].bold);
        EXPECT_EQ(runs[i].size, GetParam().runs[i].size);
    }
}

// Closing a tag returns to the style around it: in the nested case "c" is green again after the
// red "b". An eight-digit colour ends in its alpha, so #11223380 is 0x112233 with alpha 0x80. A
// closer without an opener stays as text, as does a colour of two digits, and an unclosed tag
// holds to the end. Case names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        Case{"Plain", "Fields can't be empty", {{"Fields can't be empty", kWhite, false, 24}}},
        Case{"ColourAndBold",
             "Pot <color=#ff0000><b>500</b></color> chips",
             {{"Pot ", kWhite, false, 24},
              {"500", Rgba::Hex(0xFF0000), true, 24},
              {" chips", kWhite, false, 24}}},
        Case{"NestedColoursPopInOrder",
             "<color=#00ff00>a<color=red>b</color>c</color>d",
             {{"a", Rgba::Hex(0x00FF00), false, 24},
              {"b", Rgba::Hex(0xFF0000), false, 24},
              {"c", Rgba::Hex(0x00FF00), false, 24},
              {"d", kWhite, false, 24}}},
        Case{"ColourWithAlphaAndSize",
             "<color=#11223380><size=40>x</size></color>",
             {{"x", Rgba::Hex(0x112233, 0x80), false, 40}}},
        Case{"UnknownTagsAndStrayClosersStayAsText",
             "a <blink>b</color> 3 < 4",
             {{"a <blink>b</color> 3 < 4", kWhite, false, 24}}},
        Case{"BadColourStaysAsText", "<color=#12>x", {{"<color=#12>x", kWhite, false, 24}}},
        Case{"UnclosedTagRunsToTheEnd", "<b>all bold", {{"all bold", kWhite, true, 24}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace app
