#include "LocalizedText.h"

#include "Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace client {

void LocalizedText::OnEnable() {
    if (!textComp)
        textComp = GetComponent<engine::Label>();
    if (!textComp)
        return;
    languageUpdated_ = Localization::CurrentLanguageUpdated.Subscribe([this] { UpdateText(); });
    UpdateText();
}

void LocalizedText::OnDisable() {
    languageUpdated_.Reset();
}

void LocalizedText::UpdateText() {
    if (key.empty() || !textComp)
        return;
    textComp->text = Localization::GetString(key);
}

LocalizedText* LocalizedText::Attach(engine::GameObject* object, std::string key) {
    engine::Label* label =
        object != nullptr ? object->GetComponentInChildren<engine::Label>(true) : nullptr;
    if (label == nullptr)
        return nullptr;
    auto* text = label->gameObject()->AddComponent<LocalizedText>();
    text->textComp = label;
    text->key = std::move(key);
    // Added outside a scene build, it became active before its key was known.
    if (text->isActiveAndEnabled())
        text->UpdateText();
    return text;
}

} // namespace client
