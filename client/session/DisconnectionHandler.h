#pragma once

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace client {

// Checks the connection one frame after it becomes active and whenever the app resumes, and
// notes each loss in the debug log; the screens' retry pop-ups are the visible reaction.
// Frame loop only.
class DisconnectionHandler : public engine::Component {
public:
    // Reacts when not connected; returns whether connected.
    bool Check();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine CheckNextFrame();
    engine::Routine Reaction();

    engine::Subscription connectionLost_;
};

} // namespace client
