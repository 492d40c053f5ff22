#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace client {

// Plays its output's clip again and again with a pause between, while active. Frame loop only.
class AudioLoop : public engine::Component {
public:
    engine::Ref<engine::AudioSource> source;
    // Seconds between the end of one start and the next.
    double gap = 0;

protected:
    void OnEnable() override;

private:
    engine::Routine Repeat();
};

} // namespace client
