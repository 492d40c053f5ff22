#pragma once

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

#include <string>

namespace client {

// Plays a click sound for every click of the button on its object. Frame loop only.
class UIClickSound : public engine::Component {
public:
    std::string soundKey = "BtnClick";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription clicks_;
};

} // namespace client
