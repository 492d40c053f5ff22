/*
 * Folds the visible state of a list of draw items into one 64-bit number. Of walks the items in
 * drawing order and feeds Hasher each object's identity, its placement and then the state of
 * whichever widgets it carries, so a change of order alone also changes the result. Besides the
 * items it reads the global sprite revision and the current input state.
 */
#include "FrameSignature.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Toggle.h"

#include <bit>
#include <string_view>

namespace app {

namespace {

// FNV-1a over the bytes of each value added.
struct Hasher {
    // Starts at the FNV offset basis; each byte is XORed in before the multiplication by the
    // prime.
    std::uint64_t value = 1469598103934665603ull;

    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value = (value ^ p[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of v, so it suits plain scalars only. A std::string passed as it is
    // would pick this template and hash its internals, which is why callers wrap strings in
    // std::string_view.
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(std::string_view text) {
        // The length goes first so that "ab", "c" and "a", "bc" do not feed the same bytes.
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    void Add(const engine::Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
    void Add(const engine::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
};

} // namespace

std::uint64_t FrameSignature::Of(const std::vector<engine::DrawItem>& items, double time) {
    Hasher h;
    h.Add(engine::Sprites::revision());
    const engine::InputState& input = engine::World::current().input;
    // Null while nothing is pressed, so no object then compares equal to it.
    const engine::GameObject* pressed = input.pressed ? input.pressHit.get() : nullptr;
    for (const engine::DrawItem& item : items) {
        const engine::GameObject& o = *item.object;
        h.Add(o.slot()), h.Add(o.generation());
        h.Add(item.screenRect), h.Add(item.clipRect);
        h.Add(item.alpha), h.Add(item.sortingOrder), h.Add(item.scale);
        h.Add(&o == pressed);
        if (const auto* s = o.GetComponent<engine::Selectable>())
            h.Add(s->IsInteractable());
        if (const auto* image = o.GetComponent<engine::Image>()) {
            h.Add(image->enabled()), h.Add(std::string_view(image->sprite)), h.Add(image->color);
            h.Add(image->type), h.Add(image->fillMethod), h.Add(image->fillAmount());
            h.Add(image->fillOrigin), h.Add(image->fillClockwise), h.Add(image->preserveAspect);
        }
        if (const auto* label = o.GetComponent<engine::Label>()) {
            h.Add(label->enabled()), h.Add(std::string_view(label->text)), h.Add(label->color);
            h.Add(label->richText), h.Add(label->fontSize), h.Add(label->fontStyle);
            h.Add(label->alignment);
        }
        if (const auto* toggle = o.GetComponent<engine::Toggle>())
            h.Add(toggle->isOn());
        if (const auto* slider = o.GetComponent<engine::Slider>())
            h.Add(slider->normalizedValue());
        if (const auto* field = o.GetComponent<engine::InputField>()) {
            h.Add(std::string_view(field->displayText())),
                h.Add(std::string_view(field->placeholder));
            h.Add(field->isFocused()), h.Add(field->fontSize), h.Add(field->padding);
            h.Add(field->reservedRight);
            h.Add(field->caretPosition()), h.Add(field->selectionAnchor());
            h.Add(field->scrollOffset());
            // The bit flips every half second: time 1.2 gives 0 and 1.6 gives 1. Adding it only
            // under focus keeps the clock from changing the signature of a screen without a caret.
            if (field->isFocused())
                h.Add(static_cast<long long>(time * 2) & 1);
        }
        if (const auto* dropdown = o.GetComponent<engine::Dropdown>()) {
            h.Add(dropdown->value()), h.Add(dropdown->expanded()),
                h.Add(bool(dropdown->captionText));
            for (const auto& option : dropdown->options)
                h.Add(std::string_view(option.text));
        }
    }
    return h.value;
}

} // namespace app
