#pragma once

#include "client/ui/Interpolate.h"
#include "client/ui/OpenClosePanel.h"
#include "engine/core/Vector.h"

namespace client {

// A pop-up that opens by scaling `elements` from closeScale to openScale. Frame loop only.
class UIPopUp : public OpenClosePanel {
public:
    engine::Vector3 closeScale{0, 0, 0};
    engine::Vector3 openScale{1, 1, 1};
    Interpolate::Scale snAnim;

protected:
    void BeforeOpen() override;
    void StopAnimation() override;
    void Animate(bool opening, bool animate) override;
};

} // namespace client
