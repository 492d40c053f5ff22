#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace client {
class TabStrip;
}

namespace client::lobby {

// Colours the button of the tab shown apart from the others, so the strip says which panel is
// open. Put it on the strip's object. Frame loop only.
class TabLook : public engine::Component {
public:
    engine::Color selected;
    engine::Color idle;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Paint(int shown);

    engine::Subscription selected_;
};

} // namespace client::lobby
