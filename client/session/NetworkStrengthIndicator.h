#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace client {

// The signal indicator: probes the web every 5 seconds while active and shows the level that
// the probe's time falls in (the children of `indicatorsParent`, best first). Frame loop only.
class NetworkStrengthIndicator : public engine::Component {
public:
    // At least two children, the best level first.
    engine::Ref<engine::GameObject> indicatorsParent;
    // The last probe time in seconds as text, or "Error".
    std::string lastPingTime;
    // The level shown.
    std::int32_t ci = 0;
    // The probe time, in seconds, that spans all levels.
    float m = 2.0f;
    // A probe time to show by hand (test()).
    float testSpeed = 0;

    void IndicateSpeedLevel(float pingTime);
    void SetObjectActive(int childIndex);
    void test();

protected:
    void OnEnable() override;

private:
    engine::Routine Probe();
};

} // namespace client
