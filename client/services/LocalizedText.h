#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace client {

// Shows the text of one key in the current language and follows every language change while
// it is active. An empty key leaves the label's text alone. Frame loop only.
class LocalizedText : public engine::Component {
public:
    // The label; when not set up, the label on this component's object.
    engine::Ref<engine::Label> textComp;
    std::string key;

    // Sets the label's text from the current language.
    void UpdateText();
    // For scene builders: makes the first label of `object` (itself, else its children) follow
    // `key`. Null when the object is null or has no label.
    static LocalizedText* Attach(engine::GameObject* object, std::string key);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription languageUpdated_;
};

} // namespace client
