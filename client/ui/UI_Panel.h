#pragma once

#include "client/ui/Interpolate.h"
#include "engine/core/Component.h"

namespace client {

// A container whose children are sections: child 0 is a header that stays visible, child 1
// the default section, and one section is shown at a time. Frame loop only.
class UI_Panel : public engine::Component {
public:
    // An opening scale animation a scene may run; stopped when a section is chosen.
    Interpolate::Scale animOpen;

    // Shows section n and hides the other sections; logs an error when there is no child n.
    void ActivateMenuItem(int number);
    // With true: back to the header and the default section, then hides the whole container.
    void WhenBackButtonCall(bool flag);

protected:
    void OnEnable() override;

private:
    void ShowDefaultSections();
};

} // namespace client
