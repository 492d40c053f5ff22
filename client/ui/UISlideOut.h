#pragma once

#include "client/ui/Interpolate.h"
#include "client/ui/OpenClosePanel.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace client {

// A panel that slides `elements` (local position) between closePos and openPos, from wherever
// it is. A reference object, when set, gives its local position to openPos or closePos at each
// open or close. Frame loop only.
class UISlideOut : public OpenClosePanel {
public:
    engine::Vector3 openPos{};
    engine::Ref<engine::GameObject> openPosRef;
    engine::Vector3 closePos{};
    engine::Ref<engine::GameObject> closePosRef;
    Interpolate::Position snAnim;

protected:
    void BeforeOpen() override;
    void BeforeClose() override;
    void StopAnimation() override;
    void Animate(bool opening, bool animate) override;
};

} // namespace client
