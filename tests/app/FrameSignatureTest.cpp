/*
 * Checks the number that sums up what a frame would draw: it must stay equal while the picture
 * stays the same and differ once something visible changes. A small canvas with an image, a label,
 * a toggle and an input field is built for each test. The signature is taken from a freshly
 * collected draw list and a time, and the time matters only for the blinking caret of a focused
 * field.
 */
#include "FrameSignature.h"

#include "client/scenes/SceneBuilder.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"

#include <functional>

namespace app {
namespace {

using client::SceneBuilder;

class FrameSignatureTest : public engine::EngineFixture {
protected:
    void SetUp() override {
        engine::GameObject* canvas = SceneBuilder::Canvas("Canvas");
        image_ = SceneBuilder::Image(canvas, "Image", "card_back", {0, 0}, {100, 140});
        label_ = SceneBuilder::Label(canvas, "Label", "Pot 500", {}, {0, 100}, {300, 40});
        toggle_ = SceneBuilder::Panel(canvas, "Toggle", {0, -100}, {200, 40})
                      ->AddComponent<engine::Toggle>();
        field_ = SceneBuilder::Panel(canvas, "Field", {0, -200}, {300, 50})
                     ->AddComponent<engine::InputField>();
        // The new objects run through the engine's frames once before a first signature is taken.
        StepFrames();
    }
    std::uint64_t Signature(double time = 0) {
        // The list is collected anew on each call, so a change made just before shows without
        // stepping a frame.
        engine::Layout::CollectDrawList(items_);
        return FrameSignature::Of(items_, time);
    }

    std::vector<engine::DrawItem> items_;
    engine::Image* image_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Toggle* toggle_ = nullptr;
    engine::InputField* field_ = nullptr;
};

TEST_F(FrameSignatureTest, StaysWhileNothingChangesAndMovesWithEveryVisibleChange) {
    const std::uint64_t idle = Signature();
    // Ten more frames with nothing changed must not move the signature, so it may not depend on a
    // frame count.
    StepFrames(10);
    EXPECT_EQ(Signature(), idle);

    // The changes pile up and are not undone. Each is compared with the state just before it, so
    // the label is hidden last, after its text and colour have been tested.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"label text", [&] { label_->text = "Pot 600"; }},
        {"label colour", [&] { label_->color = engine::Color::black(); }},
        {"image sprite", [&] { image_->sprite = "card_14_1"; }},
        {"image fill",
         [&] { image_->type = engine::Image::Type::Filled, image_->fillAmount(0.5f); }},
        {"toggle", [&] { toggle_->isOn(true); }},
        {"typed text", [&] { field_->text("ravi"); }},
        {"moved",
         [&] {
             image_->gameObject()->anchoredPosition({10, 0});
         }},
        {"hidden", [&] { label_->gameObject()->SetActive(false); }},
    };
    std::uint64_t before = Signature();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        const std::uint64_t after = Signature();
        EXPECT_NE(after, before);
        before = after;
    }
}

TEST_F(FrameSignatureTest, FocusedFieldChangesWithTheCaretBlinkOnly) {
    EXPECT_EQ(Signature(0.1), Signature(0.6)) << "no caret without focus";
    field_->ActivateInputField();
    // With focus the caret is in a different phase at 0.1 and at 0.6, while 0.1 and 0.3 fall into
    // the same one, so the signature changes with the blink and not with each moment.
    EXPECT_NE(Signature(0.1), Signature(0.6));
    EXPECT_EQ(Signature(0.1), Signature(0.3));
}

} // namespace
} // namespace app
