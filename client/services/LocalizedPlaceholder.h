#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class InputField;
}

namespace client {

// Shows the text of one key as a text field's placeholder in the current language, and follows
// every language change while it is active. Frame loop only.
class LocalizedPlaceholder : public engine::Component {
public:
    // The field; when not set up, the field on this component's object.
    engine::Ref<engine::InputField> field;
    std::string key;

    // Sets the placeholder from the current language.
    void UpdateText();
    // For scene builders: makes the placeholder of `field` follow `key`. Null for a null field.
    static LocalizedPlaceholder* Attach(engine::InputField* field, std::string key);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription languageUpdated_;
};

} // namespace client
