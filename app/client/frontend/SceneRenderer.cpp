// Sections: colours and helpers; one object (image, label, widget looks); open dropdown lists.
#include "SceneRenderer.h"

#include "FrameSignature.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr Rgba kAccent = Rgba::Hex(0xF07F13);
constexpr Rgba kFieldFill = Rgba::Hex(0xFCFCFA);
constexpr Rgba kFieldEdge = Rgba::Hex(0x9E9E9E);
constexpr Rgba kFieldText = Rgba::Hex(0x202020);
constexpr Rgba kPlaceholder = Rgba::Hex(0x8A8A8A);
constexpr Rgba kSelection = Rgba::Hex(0xFFD3A1);

// The item's alpha multiplies the colour's own: 0.5 times 0.5 is 0.25, stored as 64. Clamping
// comes before the conversion, so a channel above 1 becomes 255 and does not wrap round.
Rgba ToRgba(const engine::Color& c, float alpha) {
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Scales the alpha already in the colour: 255 at 0.5 becomes 128.
Rgba WithAlpha(Rgba c, float alpha) {
    c.a = std::uint8_t(std::lround(c.a * std::clamp(alpha, 0.0f, 1.0f)));
    return c;
}

// Edges on whole pixels: at the scale of a small window a layout lands on half pixels, where
// one-pixel outlines would smear over two.
UiRect ToUi(const engine::Rect& r) {
    // The far edges are rounded, not the width, so two rectangles that share an edge still meet.
    // With x 10.4 and width 5.2 the edges are 10 and 16, a width of 6.
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0};
}

// Relies on the anchors being numbered row by row, three to a row: value 5 is column 2 and row 1,
// which gives End here and Centre in Vertical.
UiAlign Horizontal(engine::TextAnchor a) {
    const int column = static_cast<int>(a) % 3;
    return column == 0 ? UiAlign::Start : column == 1 ? UiAlign::Centre : UiAlign::End;
}

UiAlign Vertical(engine::TextAnchor a) {
    const int row = static_cast<int>(a) / 3;
    return row == 0 ? UiAlign::Start : row == 1 ? UiAlign::Centre : UiAlign::End;
}

UiFill ToFill(const engine::Image& image) {
    UiFill fill;
    if (image.type != engine::Image::Type::Filled)
        return fill;
    using M = engine::Image::FillMethod;
    // Quarter and half turns are drawn as full-turn sweeps of the same amount.
    fill.method = image.fillMethod == M::Horizontal ? UiFill::Method::Horizontal
                  : image.fillMethod == M::Vertical ? UiFill::Method::Vertical
                                                    : UiFill::Method::Radial360;
    fill.amount = image.fillAmount();
    fill.origin = image.fillOrigin;
    fill.clockwise = image.fillClockwise;
    return fill;
}

// Differences below half a pixel count as equal, so small float errors in a layout do not cause a
// clip of their own.
bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f &&
           std::abs(a.width - b.width) < 0.5f && std::abs(a.height - b.height) < 0.5f;
}

// Disabled widgets fade, pressed ones darken, as the engine the scenes were made for shows them.
Rgba StateTint(const engine::GameObject& object, Rgba c) {
    const auto* selectable = object.GetComponent<engine::Selectable>();
    if (!selectable)
        return c;
    // The alpha is halved as well, so what lies behind shows through. The factors cut off
    // fractions: 255 becomes 198.
    if (!selectable->IsInteractable())
        return {std::uint8_t(c.r * 0.78f), std::uint8_t(c.g * 0.78f), std::uint8_t(c.b * 0.78f),
                std::uint8_t(c.a / 2)};
    const engine::InputState& input = engine::World::current().input;
    if (input.pressed && input.pressHit.get() == &object)
        return {std::uint8_t(c.r * 0.78f), std::uint8_t(c.g * 0.78f), std::uint8_t(c.b * 0.78f),
                c.a};
    return c;
}

} // namespace

// Must run before Draw, which reads the items gathered here. The result tells whether the
// signature differs from that of the previous call. The new one is stored at once, so a caller
// that ignores a true result will not get it again for the same signature.
bool SceneRenderer::Prepare(double time) {
    engine::Layout::CollectDrawList(items_);
    const std::uint64_t signature = FrameSignature::Of(items_, time);
    const bool changed = signature != signature_;
    signature_ = signature;
    return changed;
}

void SceneRenderer::Draw(ImGuiRenderer& renderer, double time) {
    // Filled again by DrawItem during this pass; ClickOverlay later works on what the latest Draw
    // left.
    openLists_.clear();
    // The first item's clip stands for the whole screen, and items that share it are drawn without
    // pushing a clip.
    const engine::Rect screen = items_.empty() ? engine::Rect{} : items_.front().clipRect;
    const std::size_t floor = engine::ModalLayer::InputFloor(items_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const engine::DrawItem& item = items_[i];
        const bool clipped = !SameRect(item.clipRect, screen);
        if (clipped)
            renderer.PushClip(ToUi(item.clipRect));
        // Items before the floor lie under an open modal layer: they are still painted, but their
        // dropdown lists are not opened.
        DrawItem(renderer, item, time, i >= floor);
        if (clipped)
            renderer.PopClip();
    }
    // Runs after the last item and with no item clip in force, so a list covers its neighbours and
    // may reach beyond the area that clips its field.
    DrawOpenList(renderer);
}

// An object may carry several components, and the order of the blocks is the order of painting:
// image or button face at the bottom, then toggle, slider, input field and dropdown, with the
// label on top. An item without width or height draws nothing, and an open dropdown of that size
// gets no list.
void SceneRenderer::DrawItem(ImGuiRenderer& renderer, const engine::DrawItem& item, double time,
                             bool takesInput) {
    const engine::GameObject& object = *item.object;
    const UiRect r = ToUi(item.screenRect);
    const float s = item.scale;
    if (r.w <= 0 || r.h <= 0)
        return;

    if (const auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
        const Rgba tint = StateTint(object, ToRgba(image->color, item.alpha));
        UiRect target = r;
        if (image->preserveAspect && renderer.HasSprite(image->sprite)) {
            const float aspect = renderer.SpriteAspect(image->sprite);
            // Takes the largest size of the picture's shape that fits, then centres it. An aspect
            // of 2 in a 100 x 100 rectangle gives 100 x 50, placed 25 down.
            const float w = std::min(r.w, r.h * aspect), h = w / aspect;
            target = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
        renderer.Image(image->sprite, target, tint, ToFill(*image));
    } else if (object.GetComponent<engine::Button>()) {
        // A button set up without a picture still needs a face to press.
        renderer.FillRect(r, StateTint(object, WithAlpha(kAccent, item.alpha)), 8 * s);
    }

    if (const auto* toggle = object.GetComponent<engine::Toggle>()) {
        // The box is a square at the left edge, centred in height, and shrinks with a row lower
        // than 28 units.
        const float box = std::min(r.h, 28 * s);
        const UiRect b{r.x, r.y + (r.h - box) / 2, box, box};
        renderer.FillRect(b, StateTint(object, WithAlpha(kFieldFill, item.alpha)), 4 * s);
        renderer.StrokeRect(b, WithAlpha(kFieldEdge, item.alpha), 4 * s, std::max(1.0f, 1.5f * s));
        if (toggle->isOn())
            renderer.Image("icon_check",
                           {b.x + b.w * 0.1f, b.y + b.h * 0.1f, b.w * 0.8f, b.h * 0.8f},
                           WithAlpha(Rgba::Hex(0x2E7D32), item.alpha));
    }

    if (const auto* slider = object.GetComponent<engine::Slider>()) {
        const float track = std::max(4.0f, r.h * 0.25f), radius = std::min(r.h / 2, 14 * s);
        const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        // The bar is inset by the knob's radius at both ends, so the knob stays inside the
        // rectangle at 0 and at 1. With width 200 and radius 14 the bar is 172 long, and at half
        // value the knob's centre is at 14 + 86 = 100.
        const UiRect bar{r.x + radius, r.y + (r.h - track) / 2, r.w - 2 * radius, track};
        renderer.FillRect(bar, WithAlpha(Rgba::Hex(0x3A3A3A), item.alpha), track / 2);
        renderer.FillRect({bar.x, bar.y, bar.w * t, bar.h},
                          StateTint(object, WithAlpha(kAccent, item.alpha)), track / 2);
        renderer.FillCircle(bar.x + bar.w * t, r.y + r.h / 2, radius,
                            StateTint(object, WithAlpha(Rgba::Hex(0xFFFFFF), item.alpha)));
    }

    if (const auto* field = object.GetComponent<engine::InputField>())
        DrawField(renderer, *field, r, s, item.alpha, time);

    if (auto* dropdown = object.GetComponent<engine::Dropdown>()) {
        const float pad = 10 * s, size = 22 * s;
        // With an Image component present, the face is left to the image block above.
        if (!object.GetComponent<engine::Image>()) {
            renderer.FillRect(r, StateTint(object, WithAlpha(kFieldFill, item.alpha)), 6 * s);
            renderer.StrokeRect(r, WithAlpha(kFieldEdge, item.alpha), 6 * s, std::max(1.0f, s));
        }
        // The caption is drawn here only when no caption label is set. The range check comes
        // before the indexing, so a value outside the options leaves the field without text. The
        // width leaves half the field's height free for the arrow.
        if (!dropdown->captionText && dropdown->value() >= 0 &&
            dropdown->value() < static_cast<int>(dropdown->options.size()))
            renderer.Text({r.x + pad, r.y, r.w - 2 * pad - r.h * 0.5f, r.h},
                          {{dropdown->options[dropdown->value()].text,
                            WithAlpha(kFieldText, item.alpha), false, false, size}},
                          UiAlign::Start, UiAlign::Centre, false);
        const float arrow = 7 * s, ax = r.x + r.w - pad - arrow, ay = r.y + r.h / 2;
        // Points down: two corners above, the tip below. Its right corner ends one pad from the
        // field's edge.
        renderer.FillTriangle(ax - arrow, ay - arrow / 2, ax + arrow, ay - arrow / 2, ax,
                              ay + arrow / 2, WithAlpha(kFieldText, item.alpha));
        // An open pop-up hides the lists below it, which could not be picked from.
        if (dropdown->expanded() && takesInput)
            openLists_.push_back({dropdown, item.screenRect, s, item.alpha});
    }

    if (const auto* label = object.GetComponent<engine::Label>(); label && label->enabled()) {
        const bool bold = label->fontStyle == engine::FontStyle::Bold ||
                          label->fontStyle == engine::FontStyle::BoldAndItalic;
        const Rgba colour = ToRgba(label->color, item.alpha);
        std::vector<TextRun> runs;
        if (label->richText)
            runs = ParseRichText(label->text, colour, float(label->fontSize), bold);
        else
            runs.push_back({label->text, colour, bold, false, float(label->fontSize)});
        // Sizes, the label's own and those in tags, are canvas units.
        for (TextRun& run : runs)
            run.size *= s;
        renderer.Text(r, runs, Horizontal(label->alignment), Vertical(label->alignment), true);
    }
}

void SceneRenderer::DrawField(ImGuiRenderer& renderer, const engine::InputField& field,
                              const UiRect& r, float s, float alpha, double time) {
    // Padding and font size are canvas units, like the right-hand reserve below; s turns them into
    // pixels.
    const float pad = field.padding * s, size = field.fontSize * s;
    const engine::GameObject& object = *field.gameObject();
    // A field under an open pop-up keeps its focus but takes no keys until the pop-up goes.
    const bool editing = field.isFocused() && engine::InputModule::keyTarget() == &field;
    renderer.FillRect(r, StateTint(object, WithAlpha(kFieldFill, alpha)), 6 * s);
    renderer.StrokeRect(r, WithAlpha(editing ? kAccent : kFieldEdge, alpha), 6 * s,
                        std::max(1.0f, (editing ? 2.0f : 1.0f) * s));
    const std::string shown = field.displayText();
    const bool empty = shown.empty();
    // Selection, text and caret are clipped to this strip, so scrolled text cannot run over the
    // padding or the reserved space at the right.
    const UiRect inner{r.x + pad, r.y, r.w - 2 * pad - field.reservedRight * s, r.h};
    renderer.PushClip(inner);
    // Scrolling applies only with focus; without it the text is shown from its start.
    const float x = inner.x - (field.isFocused() ? field.scrollOffset() * s : 0.0f);
    // Gives the x of a position in the field's text. Offsets are first mapped to the displayed
    // string, which may differ from the text, and then the part before them is measured at the
    // size and weight it is drawn in.
    auto at = [&](std::size_t textOffset) {
        const std::size_t offset = field.displayOffset(textOffset);
        return x + renderer.TextWidth(std::string_view(shown).substr(0, offset), size, false);
    };
    const std::size_t caret = field.caretPosition(), anchor = field.selectionAnchor();
    // The anchor may lie on either side of the caret, so the smaller offset is taken as the left
    // edge to keep the width positive.
    if (editing && caret != anchor) {
        const float a = at(std::min(caret, anchor)), b = at(std::max(caret, anchor));
        renderer.FillRect({a, r.y + r.h * 0.18f, b - a, r.h * 0.64f}, WithAlpha(kSelection, alpha));
    }
    // The placeholder, in italics, appears only while the field is empty and without focus. The
    // rectangle is made at least as wide as the shown text, so the clip does the cutting.
    if (!empty || !field.isFocused())
        renderer.Text(
            {x, inner.y, std::max(inner.w, renderer.TextWidth(shown, size, false) + pad), inner.h},
            {{empty ? field.placeholder : shown,
              WithAlpha(empty ? kPlaceholder : kFieldText, alpha), false, empty, size}},
            UiAlign::Start, UiAlign::Centre, false);
    // The caret blinks once a second: visible at time 3.2, hidden at 3.7.
    if (editing && std::fmod(time, 1.0) < 0.5)
        renderer.FillRect({at(caret), r.y + r.h * 0.2f, std::max(1.0f, 2 * s), r.h * 0.6f},
                          WithAlpha(kFieldText, alpha));
    renderer.PopClip();
}

// Paints the lists and records each row in options_ as it goes, so the areas ClickOverlay tests
// are the rows on screen.
void SceneRenderer::DrawOpenList(ImGuiRenderer& renderer) {
    options_.clear();
    for (const OpenList& open : openLists_) {
        engine::Dropdown* dropdown = open.dropdown.get();
        if (!dropdown)
            continue;
        const float rowHeight = open.field.height, pad = 10 * open.scale, size = 22 * open.scale;
        const int count = static_cast<int>(dropdown->options.size());
        // The list hangs directly below the field in rows of the field's height. A field at y 100
        // and 40 high with three options gives a list from 140 to 260, its last row starting at
        // 220.
        const UiRect list{open.field.x, open.field.y + open.field.height, open.field.width,
                          rowHeight * count};
        renderer.FillRect(list, WithAlpha(kFieldFill, open.alpha), 4 * open.scale);
        renderer.StrokeRect(list, WithAlpha(kFieldEdge, open.alpha), 4 * open.scale,
                            std::max(1.0f, open.scale));
        for (int i = 0; i < count; ++i) {
            // Kept unrounded for the later hit test, so rows adjoin without gaps; only the
            // highlight is moved to whole pixels.
            const engine::Rect row{list.x, list.y + rowHeight * i, list.w, rowHeight};
            if (i == dropdown->value())
                renderer.FillRect(ToUi(row), WithAlpha(Rgba::Hex(0xFFE0B2), open.alpha));
            renderer.Text({row.x + pad, row.y, row.width - 2 * pad, row.height},
                          {{dropdown->options[i].text, WithAlpha(kFieldText, open.alpha), false,
                            false, size}},
                          UiAlign::Start, UiAlign::Centre, false);
            options_.push_back({dropdown, row, i});
        }
    }
}

// Takes a point in drawing pixels, the unit of the stored rectangles. True means the press is used
// up, and InputBridge then sends neither it nor its release to the engine.
bool SceneRenderer::ClickOverlay(engine::Vector2 point) {
    if (openLists_.empty())
        return false;
    for (const Option& option : options_) {
        if (option.rect.Contains(point)) {
            // The dropdown may have gone since the row was drawn; the press is still taken, as it
            // landed on a visible list.
            if (engine::Dropdown* dropdown = option.dropdown.get())
                dropdown->Select(option.index);
            // Cleared at once, so a second press before the next Draw cannot pick from rows
            // already dealt with.
            openLists_.clear();
            options_.clear();
            return true;
        }
    }
    // A click beside an open list only closes it; a click on the field itself reaches the field.
    bool taken = false;
    for (const OpenList& open : openLists_) {
        if (engine::Dropdown* dropdown = open.dropdown.get();
            dropdown && !open.field.Contains(point)) {
            dropdown->Hide();
            taken = true;
        }
    }
    // Still false when the press hit the field of the only open list, so the engine gets that
    // press.
    return taken;
}

} // namespace app
