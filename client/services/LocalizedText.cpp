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
    // Also when added outside a scene build (active before its key was known) and on a hidden
    // object, whose text would otherwise stay the builder's until it is first shown.
    text->UpdateText();
    return text;
}

} // namespace client
