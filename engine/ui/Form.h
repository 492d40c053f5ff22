#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Button;
class InputField;

// Text fields filled in order and what sends them. While one of `fields` has the focus, Tab
// and Shift+Tab move the focus along the list (skipping fields that take no input; past the
// last field into the next form on the screen, or round again when it is the only one) and
// Return submits. Put it on an object above its fields; a field belongs to the first active
// form above it that lists it. Frame loop only.
class Form : public Component {
public:
    enum class Direction { Forward, Backward };

    std::vector<Ref<InputField>> fields;
    // Pressed by Submit, as a click would press it.
    Ref<Button> submitButton;
    Event<> onSubmit;

    // Raises onSubmit, then presses the submit button if it takes input.
    void Submit();
    // Focuses the field after (or before) `from`, or the first (last) one when `from` is not
    // in the form, and selects its text, as Tab does. False when no field past `from` takes
    // input.
    bool FocusNext(const InputField* from, Direction direction);
    bool Lists(const InputField* field) const;

    // The form `field` belongs to, or null.
    static Form* Of(const InputField& field);
};

} // namespace engine
