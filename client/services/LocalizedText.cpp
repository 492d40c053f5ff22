#include "LocalizedText.h"

#include "Localization.h"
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

} // namespace client
