/*
 * Shows one request at a time in the scene's pop-up. Both Show overloads store the request in the
 * static `current`, and ShowCurrent copies it into the labels and the matching button row of the
 * instance enabled last. The functions stay in `current` until a press, when BtnPressed looks them
 * up by button index.
 */
#include "client/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace client {

engine::Ref<Popup> Popup::instance;
engine::Ref<engine::GameObject> Popup::elements;
Popup::Data Popup::current;

// Initialising this constant registers, at program start, a function that empties `current`, so
// stored functions and texts do not outlive a process state reset.
const bool Popup::registered_ = [] {
    engine::ProcessState::Register(&current, [] { current = {}; });
    return true;
}();

namespace {
std::vector<engine::Button*> ButtonsOf(engine::GameObject* row) {
    return row != nullptr ? row->GetComponentsInChildren<engine::Button>(true)
                          : std::vector<engine::Button*>{};
}

void SetButtonLabel(engine::Button* button, const std::string& text) {
    if (button == nullptr)
        return;
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Label>(true))
        label->text = text;
}
} // namespace

void Popup::OnEnable() {
    instance = this;
    // With fewer than two children there is no part to show, and ShowCurrent then only logs a
    // warning.
    elements = gameObject()->childCount() > 1 ? gameObject()->GetChild(1) : nullptr;
    buttons_.clear();
    // Both rows are wired by position within the row, so the first button of either row reports 0.
    // Just the first two buttons of a row are wired.
    for (int row = 0; row < 2; ++row) {
        const auto buttons = ButtonsOf(Row(row));
        for (int i = 0; i < static_cast<int>(buttons.size()) && i < 2; ++i)
            buttons_.push_back(buttons[i]->onClick.Subscribe([this, i] { BtnPressed(i); }));
    }
}

void Popup::OnDisable() {
    buttons_.clear();
}

engine::GameObject* Popup::Row(int index) const {
    engine::GameObject* parent = buttonsParent.get();
    if (parent == nullptr || index >= parent->childCount())
        return nullptr;
    return parent->GetChild(index);
}

void Popup::Show(const std::string& title, const std::string& msg, const std::string& btnActionText,
                 std::function<void()> btnAction) {
    // Replaces the whole request, so the functions of an unanswered earlier pop-up are dropped
    // without being called.
    current = Data{title, msg, {btnActionText}, {std::move(btnAction)}};
    ShowCurrent();
}

void Popup::Show(const std::string& title, const std::string& msg,
                 const std::string& btn1ActionText, std::function<void()> btn1Action,
                 const std::string& btn2ActionText, std::function<void()> btn2Action) {
    current = Data{title,
                   msg,
                   {btn1ActionText, btn2ActionText},
                   {std::move(btn1Action), std::move(btn2Action)}};
    ShowCurrent();
}

void Popup::ShowCurrent() {
    Popup* self = instance.get();
    engine::GameObject* shown = elements.get();
    if (self == nullptr || shown == nullptr) {
        engine::Debug::LogWarning("Popup: no pop-up in this scene for: " + current.title);
        return;
    }
    shown->SetActive(true);
    const bool two = current.btnsActionText.size() > 1;
    engine::GameObject* single = self->Row(0);
    engine::GameObject* pair = self->Row(1);
    const auto rowButtons = ButtonsOf(two ? pair : single);
    // Texts beyond the buttons the row really has are skipped.
    for (int i = 0; i < static_cast<int>(current.btnsActionText.size()); ++i)
        if (i < static_cast<int>(rowButtons.size()))
            SetButtonLabel(rowButtons[i], current.btnsActionText[i]);
    if (single != nullptr)
        single->SetActive(!two);
    if (pair != nullptr)
        pair->SetActive(two);
    if (engine::Label* label = self->titleText.get())
        label->text = current.title;
    if (engine::Label* label = self->msgText.get())
        label->text = current.msg;
    // Stops the scaling of an earlier Show first, so that two animations do not drive the same
    // object.
    self->animScale.Stop();
    self->animScale =
        Interpolate::Scale(shown, engine::Vector3::one() * 0.8f, engine::Vector3::one(), 0.15f);
}

void Popup::Dismiss() {
    if (engine::GameObject* shown = elements.get())
        shown->SetActive(false);
}

void Popup::BtnPressed(int index) {
    // Taken before dismissing: the function may show another pop-up, replacing `current`.
    std::function<void()> action;
    // An index without a function still dismisses: with one function stored, index 1 fails the
    // test and `action` stays empty.
    if (index >= 0 && index < static_cast<int>(current.btnsAction.size()))
        action = current.btnsAction[index];
    Dismiss();
    if (action)
        action();
}

} // namespace client
