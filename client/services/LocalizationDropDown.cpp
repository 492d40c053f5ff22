/*
 * Fills a dropdown with the known languages and passes the player's pick on to Localization.
 * Rebuild writes the options and keys_ in the same order and OnValueChanged turns an option index
 * back into a key through keys_, so the two must change together. Both subscriptions last from
 * OnEnable to OnDisable.
 */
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
    // Packs added while this component was disabled were not heard of, so the list is built afresh
    // on enabling.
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
    keys_.clear();
    std::vector<std::string> names;
    for (const auto& [key, data] : Localization::languagesDictionary) {
        keys_.push_back(key);
        names.push_back(Localization::LanguageName(key));
    }
    dropdown->AddOptions(names);
    // The language shown is current already: selecting it is no new choice.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == Localization::currentLanguageKey) {
            dropdown->SetValueWithoutNotify(int(i));
            break;
        }
    }
    dropdown->RefreshShownValue();
}

void LocalizationDropDown::OnValueChanged(int index) {
    // With three options only 0 to 2 name a key; -1 or 3 is ignored.
    if (index < 0 || index >= int(keys_.size()))
        return;
    Localization::ChooseLanguage(keys_[std::size_t(index)]);
}

} // namespace client
