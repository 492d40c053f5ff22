#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

#include <string>
#include <vector>

namespace engine {
class Dropdown;
}

namespace client {

// Lists the known languages by the name each pack gives its language, and makes the chosen one
// current (also at the next start). Rebuilt whenever a pack is added. Frame loop only.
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

    // The language key of each option, in option order.
    std::vector<std::string> keys_;
    engine::Subscription languageAdded_;
    engine::Subscription valueChanged_;
};

} // namespace client
