#include "LocalizedPlaceholder.h"

#include "Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

namespace client {

void LocalizedPlaceholder::OnEnable() {
    if (!field)
        field = GetComponent<engine::InputField>();
    if (!field)
        return;
    languageUpdated_ = Localization::CurrentLanguageUpdated.Subscribe([this] { UpdateText(); });
    UpdateText();
}

void LocalizedPlaceholder::OnDisable() {
    languageUpdated_.Reset();
}

void LocalizedPlaceholder::UpdateText() {
    if (key.empty() || !field)
        return;
    field->placeholder = Localization::GetString(key);
}

LocalizedPlaceholder* LocalizedPlaceholder::Attach(engine::InputField* field, std::string key) {
    if (field == nullptr)
        return nullptr;
    auto* text = field->gameObject()->AddComponent<LocalizedPlaceholder>();
    text->field = field;
    text->key = std::move(key);
    // Also when added outside a scene build (active before its key was known) and on a hidden
    // object, whose text would otherwise stay the builder's until it is first shown.
    text->UpdateText();
    return text;
}

} // namespace client
