#pragma once

#include "engine/core/Component.h"

namespace client {

/// The splash scene's component: once it becomes active it waits 2 seconds of game time and
/// then loads the "Login" scene in the background.
class SplashScreen : public engine::Component {
public:
    /// How long the splash stays before "Login" is loaded.
    static constexpr double kSeconds = 2.0;

protected:
    void OnEnable() override;

private:
    engine::Routine LoadLogin();
};

} // namespace client
