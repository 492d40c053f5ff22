#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace engine {

class Label;

// A choice of one option. Clicking opens the list (expanded) for the renderer; Select picks.
// Setting value from code raises onValueChanged when it changes.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string image;
    };

    Event<int> onValueChanged;
    std::vector<OptionData> options;
    // Label that shows the chosen option's text, if any.
    Ref<Label> captionText;

    int value() const { return value_; }
    void value(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    bool expanded() const { return expanded_; }
    void Show() { expanded_ = IsInteractable(); }
    void Hide() { expanded_ = false; }
    // Chooses an option (as a click on the open list does) and closes the list.
    void Select(int index);

    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(int index, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

} // namespace engine
