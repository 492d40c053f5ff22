/*
 * Drives one AudioSource through a list of parts with coroutines. Play starts Sequence, which sets
 * clip and volume for each play, and FadeIn, which ramps the volume over it; Sequence itself
 * starts FadeOut during the final play. Since these routines all write the same output's volume,
 * Play and Stop first end whatever is running.
 */
#include "client/services/AudioComposition.h"

#include "engine/device/AudioSource.h"

#include <algorithm>

namespace client {

namespace {

double LengthOf(const engine::AudioClipRef& clip) {
    return clip ? clip->length() : 0.0;
}

} // namespace

double AudioComposition::TotalLength() const {
    double total = 0;
    for (const Part& part : parts) {
        // A part that loops for ever has no real length, so a large fixed number stands in, which
        // also serves as the upper limit for the fades in OnEnable. Otherwise a 10 second clip
        // followed by a 4 second one looped 3 times gives 22.
        if (part.loop && part.limitLoopIterations == 0) {
            return 9999;
        }
        total += LengthOf(part.clip) * (part.loop ? part.limitLoopIterations : 1);
    }
    return total;
}

void AudioComposition::OnEnable() {
    const double total = TotalLength();
    fadeInTime = std::clamp(fadeInTime, 0.0, total);
    fadeOutTime = std::clamp(fadeOutTime, 0.0, total);
    if (playOnEnable) {
        Play();
    }
}

bool AudioComposition::FindOutput() {
    if (!audioComp) {
        audioComp = GetComponent<engine::AudioSource>();
    }
    return static_cast<bool>(audioComp);
}

void AudioComposition::Play() {
    // An empty list must not get further: FadeIn reads the first part, and with `loop` set
    // Sequence would spin without ever waiting.
    if (parts.empty() || !FindOutput()) {
        return;
    }
    audioComp->playOnAwake = false;
    // Repeats are counted by Sequence, so the source must not loop by itself.
    audioComp->loop = false;
    StopAllCoroutines();
    StartCoroutine(Sequence());
    StartCoroutine(FadeIn());
}

void AudioComposition::Stop() {
    if (!audioComp) {
        return;
    }
    StopAllCoroutines();
    StartCoroutine(FadeOut(0));
}

engine::Routine AudioComposition::Sequence() {
    do {
        for (std::size_t index = 0; index < parts.size(); ++index) {
            // A copy, so the part stays valid across the waits even if the list changes.
            const Part part = parts[index];
            const bool forever = part.loop && part.limitLoopIterations == 0;
            const int plays =
                part.loop && part.limitLoopIterations > 0 ? part.limitLoopIterations : 1;
            const double length = LengthOf(part.clip);
            // A part that loops for ever never leaves this loop, so later parts are not reached.
            for (int play = 0; forever || play < plays; ++play) {
                if (!audioComp) {
                    co_return;
                }
                audioComp->volume(part.volume);
                audioComp->clip = part.clip;
                audioComp->Play();
                const bool last = !forever && index + 1 == parts.size() && play + 1 == plays;
                if (!loop && last) {
                    // Started before the wait below, so the delay counts from the start of this
                    // play: a 10 second clip with a 3 second fade waits 7. A fade longer than the
                    // clip begins at once.
                    StartCoroutine(FadeOut(std::clamp(length - fadeOutTime, 0.0, length)));
                }
                co_await engine::WaitForSeconds{length};
            }
        }
    } while (loop);
}

engine::Routine AudioComposition::FadeIn() {
    if (!audioComp) {
        co_return;
    }
    // The sequence has usually started the first clip already; it is not restarted.
    if (!audioComp->isPlaying()) {
        audioComp->Play();
    }
    const float target = parts.front().volume;
    const double steps = fadeInTime * 30;
    // With a fade time of 0 the loop is skipped, so nothing is divided by zero and the volume goes
    // straight to the target.
    for (int step = 0; step < steps; ++step) {
        if (!audioComp) {
            co_return;
        }
        audioComp->volume(static_cast<float>(step / steps) * target);
        co_await engine::WaitForSeconds{kStep};
    }
    if (audioComp) {
        audioComp->volume(target);
    }
}

engine::Routine AudioComposition::FadeOut(double delay) {
    if (delay != 0) {
        co_await engine::WaitForSeconds{delay};
    }
    if (!audioComp) {
        co_return;
    }
    // Read after the delay, so the fade starts from the volume in force at that moment.
    const float start = audioComp->volume();
    const double steps = fadeOutTime * 30;
    for (int step = 0; step < steps; ++step) {
        if (!audioComp) {
            co_return;
        }
        audioComp->volume(start * static_cast<float>(1.0 - step / steps));
        co_await engine::WaitForSeconds{kStep};
    }
    if (audioComp) {
        audioComp->volume(0);
        audioComp->Stop();
    }
}

} // namespace client
