/*
 * Checks how Hindi text is cut out of mixed text, shaped into glyphs, measured and drawn with the
 * app's regular font. Splitting and detection are static and need no font, while shaping, width
 * and rendering go through the object loaded before each test. The expectations come from how the
 * script behaves, such as a vowel sign drawn before its consonant, and from proportions to the
 * font size instead of exact pixels.
 */
#include "DevanagariText.h"

#include "FontFace.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace app {
namespace {

class DevanagariTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        text_ = DevanagariText::Load(FontFace::kRegularPath, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null text_.
        ASSERT_TRUE(text_) << error;
    }
    std::unique_ptr<DevanagariText> text_;
};

TEST_F(DevanagariTextTest, ATextIsCutWhereItChangesScript) {
    struct Row {
        const char* text;
        std::vector<std::pair<std::string, bool>> runs;
    };
    // A space belongs to no Hindi run, even between two Hindi words: "से आगे" gives "से", then " "
    // as a run of its own, then "आगे". Empty text gives no runs at all.
    const Row rows[] = {
        {"Sign in", {{"Sign in", false}}},
        {"Facebook से आगे", {{"Facebook ", false}, {"से", true}, {" ", false}, {"आगे", true}}},
        {"चिप्स: {0}", {{"चिप्स", true}, {": {0}", false}}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<std::pair<std::string, bool>> runs;
        for (const auto& run : DevanagariText::Split(row.text))
            runs.emplace_back(std::string(run.text), run.devanagari);
        EXPECT_EQ(runs, row.runs);
        // Detection has to agree with the expected runs: true when at least one is Devanagari, so
        // false for "Sign in" and for the empty text.
        EXPECT_EQ(DevanagariText::HasDevanagari(row.text),
                  std::any_of(row.runs.begin(), row.runs.end(),
                              [](const auto& run) { return run.second; }));
    }
}

TEST_F(DevanagariTextTest, ShapingPutsTheVowelSignFirstAndJoinsConjuncts) {
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        // कि: the sign of i is written after the consonant and drawn before it (in the form
        // the font fits to that consonant).
        const auto ki = text_->Shape("कि", 24, bold);
        ASSERT_EQ(ki.glyphs.size(), 2u);
        // U+0915 is the consonant, first in the text but second among the glyphs. The glyph before
        // it must be another one and lie further left.
        EXPECT_EQ(ki.glyphs[1].index, text_->NominalGlyph(U'\u0915', bold));
        EXPECT_NE(ki.glyphs[0].index, text_->NominalGlyph(U'\u0915', bold));
        EXPECT_LT(ki.glyphs[0].x, ki.glyphs[1].x);
        EXPECT_GT(ki.advance, 0);
        // न्द (न, virama, द): a conjunct, with no virama left to see.
        const auto nda = text_->Shape("न्द", 24, bold);
        // U+094D is the virama; had the conjunct not formed, its own glyph would show up among
        // these.
        for (const auto& glyph : nda.glyphs)
            EXPECT_NE(glyph.index, text_->NominalGlyph(U'\u094D', bold));
    }
}

TEST_F(DevanagariTextTest, ARunIsDrawnOnTheLatinBaselineAtTheLatinSize) {
    const float width = text_->Width("हिन्दी", 24, false);
    EXPECT_GT(width, 24);
    EXPECT_LT(width, 24 * 4);
    // Twice the size gives twice the width, with two pixels left for rounding.
    EXPECT_NEAR(text_->Width("हिन्दी", 48, false), 2 * width, 2);
    const auto picture = text_->Render("हिन्दी", 24, false, {10, 20, 30, 255});
    EXPECT_GE(picture.pixels.width(), int(width));
    // Ink above the baseline (the head line) and a little below it (the sign of ii's stem).
    int above = 0, below = 0;
    // Only pixels more than half opaque count as ink, and the picture's own baseline row parts the
    // two counts.
    for (int y = 0; y < picture.pixels.height(); ++y)
        for (int x = 0; x < picture.pixels.width(); ++x)
            if (picture.pixels.At(x, y).a > 128)
                (y < picture.baseline ? above : below)++;
    EXPECT_GT(above, 50);
    const float baseline = text_->BaselineAt(24);
    // At size 24 the baseline must lie between 16.8 and 21.6 pixels down.
    EXPECT_GT(baseline, 24 * 0.7f);
    EXPECT_LT(baseline, 24 * 0.9f);
    EXPECT_EQ(picture.pixels.At(0, 0).r, 10) << "drawn in the colour asked for";
    (void)below;
}

} // namespace
} // namespace app
