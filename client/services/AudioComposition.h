#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/device/AudioClip.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace client {

// Plays a list of clips one after another on one output, fading in at the start and out at the
// end (or on Stop). Its routines end when it becomes inactive. Frame loop only.
class AudioComposition : public engine::Component {
public:
    struct Part {
        engine::AudioClipRef clip;
        float volume = 1.0f;
        bool loop = false;
        // Plays of a looping part; 0 loops for ever.
        int limitLoopIterations = 0;
    };

    // Its own output when not set up.
    engine::Ref<engine::AudioSource> audioComp;
    std::vector<Part> parts;
    double fadeInTime = 0;
    double fadeOutTime = 0;
    bool playOnEnable = false;
    // Start again after the last part.
    bool loop = false;

    void Play();
    void Stop();
    // Seconds of one pass through the parts (9999 when a part loops for ever).
    double TotalLength() const;

protected:
    void OnEnable() override;

private:
    static constexpr double kStep = 0.03;

    bool FindOutput();
    engine::Routine Sequence();
    engine::Routine FadeIn();
    engine::Routine FadeOut(double delay);
};

} // namespace client
