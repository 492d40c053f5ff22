/*
 * Blends a position, angle, scale or colour between two values over real time, one step per frame.
 * Each constructor gives StartRun a setter; StartRun starts the Run coroutine on the CommonMono
 * host and keeps its handle in a shared InterpolationState. Copies of an Interpolation point to
 * that one state, so Stop on any copy ends the run for all of them. The target is held by Ref and
 * looked up again each frame, so a run may outlive it.
 */
#include "client/ui/Interpolate.h"

#include "client/ui/CommonMono.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace client::Interpolate {

namespace detail {
struct InterpolationState {
    engine::Coroutine cr;
    engine::Ref<CommonMono> host;
    Curve curve;
};
} // namespace detail

Curve UIGraphicColor::curve = EaseInOut;

namespace {
// The colour curve is public and can be replaced at run time; the registered reset puts the
// default back.
const bool registered = [] {
    engine::ProcessState::Register(&UIGraphicColor::curve,
                                   [] { UIGraphicColor::curve = EaseInOut; });
    return true;
}();

// One run: blends with the curve each frame by the real time elapsed, and lands exactly on
// `to` once the duration is used up. Ends early when the target is destroyed.
template <class T, class Value, class Set>
engine::Routine Run(engine::Ref<T> target, Value from, Value to, float duration, Curve curve,
                    Set set) {
    double t = 0;
    double last = engine::Time::realtimeSinceStartup();
    while (true) {
        T* object = target.get();
        if (object == nullptr)
            co_return;
        // Tested before the division below, so a duration of 0 or less sets `to` in the first pass
        // and never divides by zero.
        if (!(t < duration)) {
            set(*object, to);
            co_return;
        }
        const double now = engine::Time::realtimeSinceStartup();
        t += now - last;
        last = now;
        // A curve is keyed on 0..1; the last frame may overshoot, which must not run past `to`.
        const float u = std::clamp(static_cast<float>(t / duration), 0.0f, 1.0f);
        set(*object, Value::Lerp(from, to, curve(u)));
        co_await engine::NextFrame{};
    }
}

// The world angles of an object whose ancestors turn about one axis (the UI case): the sum of
// the local angles up the tree.
engine::Vector3 ParentAngles(const engine::GameObject& object) {
    engine::Vector3 sum{};
    // Starts at the parent: the object's own angles must stay out, since Eulers subtracts this sum
    // to find them.
    for (const engine::GameObject* p = object.parent(); p != nullptr; p = p->parent())
        sum = sum + p->localEulerAngles;
    return sum;
}

template <class T, class Value, class Set>
std::shared_ptr<detail::InterpolationState> StartRun(T* target, Value from, Value to,
                                                     float duration, Curve curve, Set set) {
    CommonMono* host = CommonMono::instance();
    auto state = std::make_shared<detail::InterpolationState>();
    state->host = host;
    // Calling an empty std::function throws, so a missing curve, as Eulers and Scale pass, becomes
    // the default here.
    state->curve = curve ? std::move(curve) : Curve(EaseInOut);
    state->cr = host->StartCoroutine(
        Run(engine::Ref<T>(target), from, to, duration, state->curve, std::move(set)));
    return state;
}
} // namespace

// The slope is 0 at both ends. For example, u = 0.25 gives 0.0625 * 2.5 = 0.156, and u = 0.5 gives
// 0.5.
float EaseInOut(float u) {
    return u * u * (3.0f - 2.0f * u);
}

bool Interpolation::isRunning() const {
    return state_ != nullptr && state_->cr.running();
}

void Interpolation::Stop() {
    if (!isRunning())
        return;
    if (CommonMono* host = state_->host.get())
        host->StopCoroutine(state_->cr);
}

Position::Position(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to,
                   float duration, bool local, Curve curve) {
    state_ = StartRun(target, from, to, duration, std::move(curve),
                      [local](engine::GameObject& o, engine::Vector3 v) {
                          if (local)
                              o.localPosition = v;
                          else
                              o.position(v);
                      });
}

Eulers::Eulers(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to, float duration,
               bool local) {
    state_ = StartRun(target, from, to, duration, Curve{},
                      [local](engine::GameObject& o, engine::Vector3 v) {
                          // The sum is taken again each frame, so ancestors that turn during the
                          // run are allowed for. A world angle of 90 under parents at 30 and 15
                          // gives a local angle of 45.
                          o.localEulerAngles = local ? v : v - ParentAngles(o);
                      });
}

Scale::Scale(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to, float duration) {
    state_ = StartRun(target, from, to, duration, Curve{},
                      [](engine::GameObject& o, engine::Vector3 v) { o.localScale = v; });
}

UIGraphicColor::UIGraphicColor(engine::Graphic* graphic, engine::Color fromColour,
                               engine::Color toColour, float duration) {
    // The run keeps its own copy of the shared curve, so replacing the curve affects only later
    // runs.
    state_ = StartRun(graphic, fromColour, toColour, duration, curve,
                      [](engine::Graphic& g, engine::Color c) { g.color = c; });
}

} // namespace client::Interpolate
