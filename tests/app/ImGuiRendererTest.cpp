/*
 * Draws pictures, partly filled boxes and coloured text through the renderer into an offscreen
 * surface of 400 x 300 and checks the pixels that come out. A frame is opened and covered with the
 * felt colour, the test draws on it, and finishing it ends the frame and reads the picture back.
 * The checks measure the share of a colour inside small boxes, so soft edges and small shifts do
 * not matter. The first frame is already open when a test begins; a test that needs more opens
 * them itself.
 */
#include "ImGuiRenderer.h"

#include "AssetLibrary.h"
#include "OffscreenSurface.h"
#include "PixelProbe.h"

#include <gtest/gtest.h>

namespace app {
namespace {

constexpr Rgba kFelt = Rgba::Hex(0x0B3D2E);
constexpr Rgba kInk = Rgba::Hex(0xFBA92B);

class ImGuiRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The assets are built once for the suite, as the tests only read them. The raw pointer
        // gives up automatic ownership, so TearDownTestSuite deletes it.
        assets_ = AssetLibrary::Build(error).release();
        ASSERT_NE(assets_, nullptr) << error;
    }
    static void TearDownTestSuite() { delete assets_; }

    void SetUp() override {
        std::string error;
        surface_ = OffscreenSurface::Create(400, 300, error);
        ASSERT_TRUE(surface_) << error;
        renderer_ = ImGuiRenderer::Create(surface_->renderer(), nullptr, *assets_, error);
        ASSERT_TRUE(renderer_) << error;
        Begin();
    }
    void Begin() {
        renderer_->BeginFrame(400, 300, 1 / 60.0f);
        // Felt over the whole surface tells an untouched area from a lost frame: EndFrame is given
        // black, so a frame whose drawing was dropped would have no felt.
        renderer_->FillRect({0, 0, 400, 300}, kFelt);
    }
    Pixmap Finish() {
        renderer_->EndFrame({0, 0, 0, 255});
        std::string error;
        // Read only after EndFrame, when the frame's drawing has reached the surface.
        auto frame = surface_->ReadFrame(error);
        EXPECT_TRUE(frame) << error;
        return frame ? *frame : Pixmap{};
    }

    static AssetLibrary* assets_;
    std::unique_ptr<OffscreenSurface> surface_;
    std::unique_ptr<ImGuiRenderer> renderer_;
};
AssetLibrary* ImGuiRendererTest::assets_ = nullptr;

TEST_F(ImGuiRendererTest, PicturesAtFractionalPlacesKeepTheRestOfTheFrame) {
    // Texture coordinates a rounding error past 1 once made SDL drop the whole frame.
    for (float x : {2.8f, 92.8f, 151.3f, 277.7f})
        renderer_->Image("icon_disc", {x, 188.8f, 22.4f, 22.4f}, kInk);
    renderer_->Image("icon_disc", {100.6f, 100.2f, 60.9f, 60.9f}, kInk);
    const Pixmap frame = Finish();
    // The strip above the pictures must still be felt, which fails if the frame was dropped. The
    // second box, 115 to 145 both ways, lies well inside the big disc that starts near 100 and is
    // about 61 wide.
    EXPECT_GT(test::ShareOfColour(frame, 0, 0, 400, 80, kFelt), 0.99);
    EXPECT_GT(test::ShareOfColour(frame, 115, 115, 30, 30, kInk), 0.99);
}

TEST_F(ImGuiRendererTest, FillsCutThePictureAsAsked) {
    struct Case {
        const char* name;
        // The values are the method, the part filled, the side it starts from and whether it turns
        // clockwise. For horizontal fills 0 is left and 1 is right, for vertical ones 0 is the
        // bottom, and for radial ones 0 is the bottom and 2 the top.
        UiFill fill;
        // Which quarter of the 100 x 100 box is inked: top-left, top-right, bottom-left,
        // bottom-right.
        bool tl, tr, bl, br;
    };
    // The radial cases follow the turn: three quarters clockwise from the bottom cover
    // bottom-left, top-left and top-right, and leave bottom-right bare.
    const Case cases[] = {
        {"HorizontalHalfFromLeft",
         {UiFill::Method::Horizontal, 0.5f, 0, true},
         true,
         false,
         true,
         false},
        {"HorizontalHalfFromRight",
         {UiFill::Method::Horizontal, 0.5f, 1, true},
         false,
         true,
         false,
         true},
        {"VerticalHalfFromBottom",
         {UiFill::Method::Vertical, 0.5f, 0, true},
         false,
         false,
         true,
         true},
        {"RadialQuarterFromTopClockwise",
         {UiFill::Method::Radial360, 0.25f, 2, true},
         false,
         true,
         false,
         false},
        {"RadialQuarterFromTopAnticlockwise",
         {UiFill::Method::Radial360, 0.25f, 2, false},
         true,
         false,
         false,
         false},
        {"RadialThreeQuartersFromBottom",
         {UiFill::Method::Radial360, 0.75f, 0, true},
         true,
         true,
         true,
         false},
        {"RadialEmpty", {UiFill::Method::Radial360, 0.0f, 0, true}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has opened the frame for the first case; the later ones need a new one, since
        // Finish closed the last.
        if (&c != cases)
            Begin();
        // The checks count on this name being drawn as a solid box in the tint. A disc of this
        // size would not reach the outer corners of the sample boxes.
        renderer_->Image("icon_disc_missing", {100, 100, 100, 100}, kInk, c.fill);
        const Pixmap frame = Finish();
        const bool quarters[] = {c.tl, c.tr, c.bl, c.br};
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            // q % 2 picks the column and q / 2 the row, so q = 2 samples from (110, 160), the
            // bottom-left. Each 30-pixel sample stays 10 pixels away from the box's edges and from
            // the middle, where the fill is cut.
            const double share =
                test::ShareOfColour(frame, 110 + (q % 2) * 50, 110 + (q / 2) * 50, 30, 30, kInk);
            // The two checks together allow only a full or an empty quarter; a share in between
            // fails at least one of them.
            EXPECT_EQ(share > 0.99, quarters[q]);
            EXPECT_EQ(share < 0.01, !quarters[q]);
        }
    }
}

TEST_F(ImGuiRendererTest, RichTextRunsAreDrawnInTheirColours) {
    renderer_->Text({0, 100, 400, 100},
                    {{"RED ", Rgba::Hex(0xFF0000), true, false, 40},
                     {"BLUE", Rgba::Hex(0x4060FF), true, false, 40}},
                    UiAlign::Start, UiAlign::Centre, false);
    const Pixmap frame = Finish();
    // "RED " takes the first hundred pixels or so, "BLUE" the next.
    EXPECT_GT(test::ShareOfColour(frame, 0, 100, 80, 100, Rgba::Hex(0xFF0000), 40), 0.05);
    EXPECT_EQ(test::ShareOfColour(frame, 0, 100, 80, 100, Rgba::Hex(0x4060FF), 40), 0.0);
    // The columns from 80 to 120, where one run gives way to the other, are left out, so the exact
    // place of the border does not matter.
    EXPECT_GT(test::ShareOfColour(frame, 120, 100, 100, 100, Rgba::Hex(0x4060FF), 40), 0.05);
    EXPECT_EQ(test::ShareOfColour(frame, 120, 100, 280, 100, Rgba::Hex(0xFF0000), 40), 0.0);
    EXPECT_GT(test::ShareOfColour(frame, 0, 0, 400, 100, kFelt), 0.99);
}

} // namespace
} // namespace app
