/*
 * Converts the current World's time counters to seconds. World::Frame advances them as whole
 * nanoseconds, and the division happens only on reading, so its rounding never feeds back into
 * them.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
double Seconds(std::int64_t ns) {
    return static_cast<double>(ns) / 1e9;
}
} // namespace

double Time::time() {
    return Seconds(World::current().time.scaled);
}
double Time::deltaTime() {
    return Seconds(World::current().time.scaledDelta);
}
double Time::timeScale() {
    return World::current().time.scale;
}
void Time::timeScale(double scale) {
    // Takes effect with the next World::Frame; the delta of a frame in progress is already
    // computed.
    World::current().time.scale = scale < 0 ? 0 : scale;
}
double Time::unscaledTime() {
    return Seconds(World::current().time.unscaled);
}
double Time::unscaledDeltaTime() {
    return Seconds(World::current().time.unscaledDelta);
}
double Time::realtimeSinceStartup() {
    World& w = World::current();
    return Seconds(w.clock().nanoseconds() - w.time.clockStart);
}
std::uint64_t Time::frameCount() {
    return World::current().time.frame;
}

} // namespace engine
