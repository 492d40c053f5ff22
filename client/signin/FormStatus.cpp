/*
 * Puts a message on a form's status line and sets the fault mark of each listed field to match it.
 * While the component is enabled, edits of those fields come back through OnEdited, which may take
 * message and marks down. Which fields are at fault is not stored separately: it is read back from
 * the marks' own active state.
 */
#include "client/signin/FormStatus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace client {

namespace {
const std::string kNoText;
} // namespace

void FormStatus::OnEnable() {
    for (const engine::Ref<engine::InputField>& field : fields) {
        if (!field)
            continue;
        const engine::InputField* edited = field.get();
        edits_.push_back(field->onValueChanged.Subscribe(
            [this, edited](const std::string&) { OnEdited(edited); }));
    }
}

void FormStatus::OnDisable() {
    // OnEnable only appends, so keeping the old entries would pile up one more set at each
    // enabling.
    edits_.clear();
}

engine::GameObject* FormStatus::MarkOf(const engine::InputField* field) {
    return field ? field->gameObject()->FindChild("Fault") : nullptr;
}

void FormStatus::Show(const std::string& text, const std::vector<engine::InputField*>& atFault) {
    if (statusText)
        statusText->text = text;
    for (const engine::Ref<engine::InputField>& field : fields) {
        const bool faulty = std::find(atFault.begin(), atFault.end(), field.get()) != atFault.end();
        if (engine::GameObject* mark = MarkOf(field.get()))
            mark->SetActive(faulty);
    }
}

void FormStatus::Clear() {
    Show("");
}

bool FormStatus::IsMarked(const engine::InputField* field) const {
    const engine::GameObject* mark = MarkOf(field);
    return mark != nullptr && mark->activeSelf();
}

const std::string& FormStatus::text() const {
    return statusText ? statusText->text : kNoText;
}

void FormStatus::OnEdited(const engine::InputField* field) {
    if (text().empty())
        return;
    const bool anyMarked = std::any_of(fields.begin(), fields.end(),
                                       [this](const auto& f) { return IsMarked(f.get()); });
    // With only the password marked, typing in the name field leaves the message up; typing in the
    // password field clears it.
    if (!anyMarked || IsMarked(field))
        Clear();
}

} // namespace client
