/*
 * Opens and closes a panel, at once or animated, and on enabling applies the chosen start
 * behaviour. Both directions first stop the running animation and cancel a pending hide, so the
 * latest call wins.
 */
#include "client/ui/OpenClosePanel.h"

#include "engine/core/GameObject.h"

namespace client {

void OpenClosePanel::OnEnable() {
    switch (onEnable) {
    case OnEnableBehaviour::None:
        break;
    case OnEnableBehaviour::Open:
        Open(false);
        break;
    case OnEnableBehaviour::OpenWithAnimation:
        // The instant close sets the starting state for the animation; OnClose therefore fires
        // before OnOpen.
        Close(false);
        Open(true);
        break;
    case OnEnableBehaviour::Close:
        Close(false);
        break;
    case OnEnableBehaviour::CloseWithAnimation:
        Open(false);
        Close(true);
        break;
    }
}

void OpenClosePanel::Open(bool animate) {
    BeforeOpen();
    open = true;
    StopAnimation();
    // A close still under way must not hide what is now open.
    if (hide_)
        hide_->CancelAction();
    if (engine::GameObject* shown = elements.get())
        shown->SetActive(true);
    Animate(true, animate);
    // Fires when the opening starts, without waiting for an animation to end.
    OnOpen.Invoke();
}

void OpenClosePanel::Close(bool animate) {
    BeforeClose();
    open = false;
    StopAnimation();
    if (hide_)
        hide_->CancelAction();
    Animate(false, animate);
    if (animate) {
        // The elements stay active for animationTime so that the closing can be seen. The Ref is
        // captured by value, so the delayed call does not touch this panel.
        hide_ = Delayed::Function(
            [target = elements] {
                if (engine::GameObject* shown = target.get())
                    shown->SetActive(false);
            },
            animationTime);
    } else if (engine::GameObject* shown = elements.get()) {
        shown->SetActive(false);
    }
    OnClose.Invoke();
}

void OpenClosePanel::Toggle(bool animate) {
    if (open)
        Close(animate);
    else
        Open(animate);
}

} // namespace client
