#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace realtime {
class DataObject;
}

namespace client::club_forms {

// What the club forms share: showing and hiding their widgets, reading an amount, and telling
// the player why the server refused.

template <class T> void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (!widget)
        return;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        widget->SetActive(shown);
    else
        widget->gameObject()->SetActive(shown);
}

// The typed amount, when the whole text (spaces around it aside) is a finite number.
std::optional<double> ParseAmount(std::string_view text);

// Tells the player that the amount he typed is not a number.
void WarnNotAnAmount();

// An answer's "status" (false when absent or of another kind).
bool Status(const realtime::DataObject& answer);

// Shows a refusal's "message" in the warning box, translated when the language pack has it;
// a refusal without one is logged only, under `command`.
void ShowRefusal(const std::string& command, const realtime::DataObject& answer);

} // namespace client::club_forms
