#pragma once

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

#include <string>

namespace client {

// Plays a click sound each time the dropdown on its object changes its selected option.
// Listens from its creation on. Frame loop only.
class UIDropdownSound : public engine::Component {
public:
    std::string optionClickSoundKey = "BtnClick";

protected:
    void Awake() override;

private:
    engine::Subscription changes_;
};

} // namespace client
