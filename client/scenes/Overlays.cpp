// Sections: the warning box; the loader; the toast; the canvas.
#include "client/scenes/Overlays.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/services/LocalizedText.h"
#include "client/ui/LoaderIndicator.h"
#include "client/ui/Toast.h"
#include "client/ui/Warning.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace client {

namespace {

using B = SceneBuilder;
using P = Palette;

// ---- the warning box

void WarningBox(engine::GameObject* overlays) {
    // The host that carries the Warning component stays active; only the panel beneath it is
    // switched on and off.
    engine::GameObject* host = engine::GameObject::Create("Warning", overlays);
    host->rectTransform.Stretch();
    auto* warning = host->AddComponent<Warning>();
    engine::GameObject* panel = B::Shade(host, "Panel", 0.5f);
    engine::GameObject* box = B::Panel(panel, "Box", {0, 0}, {620, 300});
    B::Background(box, P::kPaper);
    B::Label(box, "Title", "Warning",
             {.fontSize = 34, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 105},
             {560, 50});
    engine::Label* message = B::Label(box, "Message", "", {.colour = P::kInk}, {0, 15}, {560, 110});
    message->richText = true;
    // The button sits in the box but hides the panel, so the dimming layer goes with the box.
    // Hiding the box alone would leave the layer on screen, still taking all input.
    B::CloseButton(box, panel, "OK", {0, -100});
    LocalizedText::Attach(box->FindChild("Title"), "warning_title");
    LocalizedText::Attach(box->FindChild("Close"), "ok");
    warning->obj = panel;
    warning->messageText = message;
    panel->SetActive(false);
}

// ---- the loader

void Loader(engine::GameObject* overlays) {
    engine::GameObject* host = engine::GameObject::Create("Loader", overlays);
    host->rectTransform.Stretch();
    auto* indicator = host->AddComponent<LoaderIndicator>();
    engine::GameObject* shade = B::Shade(host, "Busy", 0.45f);
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // Sine for x and cosine for y lay the dots clockwise from the top, and the list keeps that
        // order: dot 0 is at (0, 60), dot 2 at about (60, 0), dot 4 at about (0, -60).
        const float angle = 6.2831853f * static_cast<float>(i) / kDots;
        engine::Image* dot = B::Image(
            shade, "Dot", "", {60 * std::sin(angle), 60 * std::cos(angle)}, {22, 22}, P::kGold);
        indicator->obj.emplace_back(dot->gameObject());
    }
    indicator->loader = shade;
    shade->SetActive(false);
}

// ---- the toast

void ToastStrip(engine::GameObject* overlays) {
    engine::GameObject* host = B::Panel(overlays, "Toast", {0, -270}, {640, 64});
    auto* toast = host->AddComponent<Toast>();
    // The toast shows and moves its first child.
    engine::GameObject* shown = engine::GameObject::Create("Message", host);
    shown->rectTransform.Stretch();
    shown->AddComponent<engine::Image>()->color = B::Hex(0x1B1B1B, 0.9f);
    toast->msgText =
        B::Label(shown, "Text", "", {.fontSize = 24, .colour = P::kPaper}, {0, 0}, {600, 48});
    // Only the child is hidden, while the host with the Toast component stays active. A child
    // added to the host before this one would be taken for the toast.
    shown->SetActive(false);
}

} // namespace

// ---- the canvas

engine::GameObject* Overlays::Build() {
    engine::GameObject* overlays = B::Canvas("Overlays", kSortingOrder);
    // Later siblings draw over earlier ones, so the loader covers the warning box and the toast
    // shows over both.
    WarningBox(overlays);
    Loader(overlays);
    ToastStrip(overlays);
    return overlays;
}

void Overlays::AddBelow(engine::GameObject* popup) {
    // The latest pop-up goes to the very bottom: adding A and then B gives B, A, Warning, Loader,
    // Toast.
    popup->SetAsFirstSibling();
}

} // namespace client
