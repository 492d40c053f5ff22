#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Graphic;
} // namespace engine

namespace client {

// Smooth moves, turns, scales and recolours over a duration of real time, run on the
// CommonMono host, so they keep their speed whatever the game's time scale. Each starts when
// constructed; a default-constructed one is not running. Copies share one run. A new
// interpolation of the same target does not stop an older one: stop the old one first.
// Frame loop only.
namespace Interpolate {

namespace detail {
struct InterpolationState;
} // namespace detail

// Maps progress 0..1 to blend 0..1; called with values clamped to 0..1.
using Curve = std::function<float(float)>;

// The default curve: ease in and out, 3u^2 - 2u^3.
float EaseInOut(float u);

// What the four kinds share: the running routine and the curve.
class Interpolation {
public:
    // True while the routine runs.
    bool isRunning() const;
    // Stops where it is; does nothing when not running.
    void Stop();

protected:
    std::shared_ptr<detail::InterpolationState> state_;
};

// Moves an object's position (parent-relative with local, else world).
class Position : public Interpolation {
public:
    Position() = default;
    Position(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to, float duration,
             bool local = false, Curve curve = {});
};

// Turns an object's Euler angles (parent-relative with local, else world).
class Eulers : public Interpolation {
public:
    Eulers() = default;
    Eulers(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to, float duration,
           bool local = false);
};

// Scales an object's local scale.
class Scale : public Interpolation {
public:
    Scale() = default;
    Scale(engine::GameObject* target, engine::Vector3 from, engine::Vector3 to, float duration);
};

// Recolours a UI graphic (RGBA).
class UIGraphicColor : public Interpolation {
public:
    // The curve every colour interpolation uses.
    static Curve curve;

    UIGraphicColor() = default;
    UIGraphicColor(engine::Graphic* graphic, engine::Color fromColour, engine::Color toColour,
                   float duration);
};

} // namespace Interpolate
} // namespace client
