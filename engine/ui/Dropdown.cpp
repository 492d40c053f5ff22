/*
 * Keeps the chosen index within the options and the caption in step with it. Changes of value go
 * through Set, which stays silent when the index is unchanged.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ui/Label.h"

namespace engine {

void Dropdown::Set(int index, bool notify) {
    // Cast before subtracting, so an empty list gives -1; the two clamps, in this order, then turn
    // that into 0.
    const int last = static_cast<int>(options.size()) - 1;
    if (index > last)
        index = last;
    if (index < 0)
        index = 0;
    if (index == value_)
        return;
    value_ = index;
    RefreshShownValue();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options.push_back({t, {}});
    RefreshShownValue();
}

// Returns to index 0 without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Label* caption = captionText.get();
    if (caption == nullptr)
        return;
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                        ? options[static_cast<std::size_t>(value_)].text
                        : std::string();
}

void Dropdown::Select(int index) {
    // Closed first, so onValueChanged handlers already see the list closed.
    Hide();
    value(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    if (expanded_)
        Hide();
    else
        Show();
}

} // namespace engine
