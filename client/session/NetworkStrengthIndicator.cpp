/*
 * Times a web request in a loop and turns the elapsed seconds into one of the parent's child
 * objects, which alone is left active. OnEnable checks the setup and starts the loop; Probe feeds
 * IndicateSpeedLevel, which picks the index and has SetObjectActive show it.
 */
#include "client/session/NetworkStrengthIndicator.h"

#include "client/session/ConnectionProbe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/WebRequestOperation.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <cmath>

namespace client {

void NetworkStrengthIndicator::OnEnable() {
    if (!indicatorsParent) {
        engine::Debug::Log("Assign Indicator's parent");
        return;
    }
    if (indicatorsParent->childCount() < 2) {
        engine::Debug::Log("Indicator's parent has to have at least 2 children/indicators");
        return;
    }
    // Far above the default `m` of 2, so the worst level shows until the first probe has its
    // answer.
    IndicateSpeedLevel(10);
    StartCoroutine(Probe());
}

// Stopped with the component: its routines end when it becomes inactive.
engine::Routine NetworkStrengthIndicator::Probe() {
    while (true) {
        const double started = engine::Time::realtimeSinceStartup();
        const engine::WebResponse answer = co_await engine::WebRequestOperation(
            engine::WebRequest::Get(ConnectionProbe::address()));
        if (!answer.ok()) {
            IndicateSpeedLevel(999);
            lastPingTime = "Error";
        } else {
            const auto elapsed = static_cast<float>(engine::Time::realtimeSinceStartup() - started);
            IndicateSpeedLevel(elapsed);
            lastPingTime = std::to_string(elapsed);
        }
        co_await engine::WaitForSeconds{5};
    }
}

void NetworkStrengthIndicator::IndicateSpeedLevel(float pingTime) {
    if (!indicatorsParent || indicatorsParent->childCount() == 0) {
        return;
    }
    const int levels = indicatorsParent->childCount();
    // Each level covers m / levels seconds: with m = 2 and 4 children that is 0.5, so 0.7 s gives
    // 1.4 and level 1, while 10 s gives 20 and is clamped to 3.
    float level = std::trunc(pingTime / (m / static_cast<float>(levels)));
    // A time that is no number counts as the worst, like a failed probe.
    if (std::isnan(level)) {
        level = static_cast<float>(levels - 1);
    }
    // Clamped while still a float, because converting a float that does not fit the integer type
    // is undefined.
    ci = static_cast<std::int32_t>(std::clamp(level, 0.0f, static_cast<float>(levels - 1)));
    SetObjectActive(ci);
}

void NetworkStrengthIndicator::SetObjectActive(int childIndex) {
    if (!indicatorsParent) {
        return;
    }
    for (int i = 0; i < indicatorsParent->childCount(); ++i) {
        indicatorsParent->GetChild(i)->SetActive(false);
    }
    // An index out of range leaves all children inactive.
    if (childIndex >= 0 && childIndex < indicatorsParent->childCount()) {
        indicatorsParent->GetChild(childIndex)->SetActive(true);
    }
}

void NetworkStrengthIndicator::test() {
    IndicateSpeedLevel(testSpeed);
}

} // namespace client
