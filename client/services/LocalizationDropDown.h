#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Dropdown;
}

namespace client {

// Lists the known languages by key and makes the chosen one current. Rebuilt whenever a pack is
// added. Frame loop only.
class LocalizationDropDown : public engine::Component {
public:
    // The dropdown; when not set up, the dropdown on this component's object.
    engine::Ref<engine::Dropdown> ddComp;

    // One option per known pack, then the current language selected.
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnValueChanged(int index);

    engine::Subscription languageAdded_;
    engine::Subscription valueChanged_;
};

} // namespace client
