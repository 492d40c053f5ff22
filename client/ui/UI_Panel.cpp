/*
 * Switches sections by setting the active state of child objects, so the order of the children
 * decides what is shown. Each enabling returns to the default section.
 */
#include "client/ui/UI_Panel.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace client {

void UI_Panel::OnEnable() {
    ShowDefaultSections();
}

void UI_Panel::ShowDefaultSections() {
    engine::GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->SetActive(i <= 1);
}

void UI_Panel::ActivateMenuItem(int number) {
    animOpen.Stop();
    engine::GameObject* self = gameObject();
    if (number >= 0 && number < self->childCount())
        self->GetChild(number)->SetActive(true);
    else
        engine::Debug::LogError("Transform Child Out Of Bounds");
    // Starts at 1 to spare the header. Number 0, or one without a child, hides all sections.
    for (int i = 1; i < self->childCount(); ++i)
        if (i != number)
            self->GetChild(i)->SetActive(false);
}

void UI_Panel::WhenBackButtonCall(bool flag) {
    if (!flag)
        return;
    ShowDefaultSections();
    gameObject()->SetActive(false);
}

} // namespace client
