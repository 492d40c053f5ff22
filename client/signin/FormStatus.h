#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class InputField;
class Label;
} // namespace engine

namespace client {

// How one form reports a refusal, whatever refused it (the form's own checks, the server, the
// connection): the message on the status line next to the form, and the fields at fault
// marked by showing their child "Fault". Editing a field at fault clears the message and the
// marks; with no field at fault, editing any field does. Frame loop only.
class FormStatus : public engine::Component {
public:
    // Set up in the scene: the status line and the form's fields.
    engine::Ref<engine::Label> statusText;
    std::vector<engine::Ref<engine::InputField>> fields;

    // Shows `text` and marks `atFault` (fields of this form); the marks of before go.
    void Show(const std::string& text, const std::vector<engine::InputField*>& atFault = {});
    void Clear();
    bool IsMarked(const engine::InputField* field) const;
    const std::string& text() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEdited(const engine::InputField* field);
    static engine::GameObject* MarkOf(const engine::InputField* field);

    std::vector<engine::Subscription> edits_;
};

} // namespace client
