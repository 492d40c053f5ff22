#include "LocalizationDropDown.h"

#include "Localization.h"
#include "engine/ui/Dropdown.h"

namespace client {

void LocalizationDropDown::OnEnable() {
    if (!ddComp)
        ddComp = GetComponent<engine::Dropdown>();
    if (!ddComp)
        return;
    languageAdded_ = Localization::NewLanguageAdded.Subscribe([this] { Rebuild(); });
    valueChanged_ = ddComp->onValueChanged.Subscribe([this](int index) { OnValueChanged(index); });
    Rebuild();
}

// Only this component's own listener goes: others on the same dropdown keep theirs.
void LocalizationDropDown::OnDisable() {
    languageAdded_.Reset();
    valueChanged_.Reset();
}

void LocalizationDropDown::Rebuild() {
    engine::Dropdown* dropdown = ddComp.get();
    if (dropdown == nullptr)
        return;
    dropdown->ClearOptions();
    std::vector<std::string> keys;
    for (const auto& [key, data] : Localization::languagesDictionary)
        keys.push_back(key);
    dropdown->AddOptions(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == Localization::currentLanguageKey) {
            dropdown->value(int(i));
            break;
        }
    }
    dropdown->RefreshShownValue();
}

void LocalizationDropDown::OnValueChanged(int index) {
    engine::Dropdown* dropdown = ddComp.get();
    if (dropdown == nullptr || index < 0 || index >= int(dropdown->options.size()))
        return;
    Localization::SetCurrentLanguage(dropdown->options[std::size_t(index)].text);
}

} // namespace client
