/*
 * Keeps the tab buttons' colours in step with the strip's selected index, from an event while
 * enabled and once on enabling.
 */
#include "client/scenes/lobby/TabLook.h"

#include "client/ui/TabStrip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace client::lobby {

void TabLook::OnEnable() {
    auto* strip = gameObject()->GetComponent<TabStrip>();
    if (strip == nullptr)
        return;
    // The subscription reports later changes only, so the tab already shown is painted separately
    // right after it.
    selected_ = strip->onTabSelected.Subscribe([this](int shown) { Paint(shown); });
    Paint(strip->selectedIndex());
}

void TabLook::OnDisable() {
    // Ends the callback, which holds a bare this.
    selected_.Reset();
}

void TabLook::Paint(int shown) {
    const auto* strip = gameObject()->GetComponent<TabStrip>();
    // Tabs without a button, or whose button has no Image, are skipped.
    for (std::size_t i = 0; i < strip->tabs.size(); ++i)
        if (const auto& button = strip->tabs[i].button)
            if (auto* image = button->gameObject()->GetComponent<engine::Image>())
                image->color = static_cast<int>(i) == shown ? selected : idle;
}

} // namespace client::lobby
