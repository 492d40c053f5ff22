#pragma once

#include "engine/core/Component.h"

#include <string>

namespace client {

// A scene's own sound source that follows the effects switch: on an object with an
// engine::AudioSource, it gives the source the clip of `audioKey` when it has none, starts it
// when its play-on-start flag is set, and mutes it while effects are off. Frame loop only.
class AudioSFXSource : public engine::Component {
public:
    std::string audioKey;

protected:
    void OnEnable() override;
};

} // namespace client
