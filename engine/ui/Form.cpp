/*
 * Sends a form and moves the focus through its fields: FocusNext steps through the list by index,
 * and Of finds a field's form by climbing from the field's own object.
 */
#include "engine/ui/Form.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <algorithm>

namespace engine {

void Form::Submit() {
    onSubmit.Invoke();
    // Read after the listeners have run, so a button they set or cleared is the one that counts.
    if (Button* button = submitButton.get())
        button->Press();
}

bool Form::Lists(const InputField* field) const {
    return field != nullptr &&
           std::any_of(fields.begin(), fields.end(),
                       [&](const Ref<InputField>& f) { return f.get() == field; });
}

bool Form::FocusNext(const InputField* from, Direction direction) {
    const int count = static_cast<int>(fields.size());
    if (count == 0)
        return false;
    const int step = direction == Direction::Forward ? 1 : -1;
    // One place outside the list, so the first step lands on an end: with 3 fields and no match,
    // Backward starts at 3 and tries 2 first.
    int start = direction == Direction::Forward ? -1 : count;
    for (int i = 0; i < count; ++i)
        if (fields[static_cast<std::size_t>(i)].get() == from && from != nullptr)
            start = i;
    for (int i = start + step; i >= 0 && i < count; i += step) {
        InputField* field = fields[static_cast<std::size_t>(i)].get();
        // A list may hold `from` twice; the second entry must not count as the next field.
        if (field == nullptr || field == from || !field->IsInteractable() || field->readOnly)
            continue;
        // Focus comes first because SelectAll scrolls to the caret, which has no effect on an
        // unfocused field.
        field->ActivateInputField();
        field->SelectAll();
        return true;
    }
    return false;
}

Form* Form::Of(const InputField& field) {
    for (GameObject* o = field.gameObject(); o != nullptr; o = o->parent())
        if (Form* form = o->GetComponent<Form>();
            form != nullptr && form->isActiveAndEnabled() && form->Lists(&field))
            return form;
    return nullptr;
}

} // namespace engine
