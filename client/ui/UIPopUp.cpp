/*
 * Supplies the scaling half of an open and close panel. An animation starts from the opposite
 * state's scale rather than the current one; without animation the final scale is set at once.
 */
#include "client/ui/UIPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace client {

void UIPopUp::BeforeOpen() {
    engine::Debug::Log("Popup open: " + name());
}

void UIPopUp::StopAnimation() {
    snAnim.Stop();
}

void UIPopUp::Animate(bool opening, bool animate) {
    engine::GameObject* target = elements.get();
    if (target == nullptr)
        return;
    const engine::Vector3 from = opening ? closeScale : openScale;
    const engine::Vector3 to = opening ? openScale : closeScale;
    if (animate)
        snAnim = Interpolate::Scale(target, from, to, animationTime);
    else
        target->localScale = to;
}

} // namespace client
