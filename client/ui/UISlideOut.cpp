/*
 * Supplies the sliding half of an open and close panel. The Before hooks refresh the target
 * positions, so they have to run ahead of Animate.
 */
#include "client/ui/UISlideOut.h"

#include "engine/core/GameObject.h"

namespace client {

void UISlideOut::BeforeOpen() {
    if (engine::GameObject* ref = openPosRef.get())
        openPos = ref->localPosition;
}

void UISlideOut::BeforeClose() {
    if (engine::GameObject* ref = closePosRef.get())
        closePos = ref->localPosition;
}

void UISlideOut::StopAnimation() {
    snAnim.Stop();
}

void UISlideOut::Animate(bool opening, bool animate) {
    engine::GameObject* target = elements.get();
    if (target == nullptr)
        return;
    const engine::Vector3 to = opening ? openPos : closePos;
    // Starting from the current position lets a change of direction midway continue without a
    // jump.
    if (animate)
        snAnim = Interpolate::Position(target, target->localPosition, to, animationTime, true);
    else
        target->localPosition = to;
}

} // namespace client
