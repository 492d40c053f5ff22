#include "engine/core/Component.h"

#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace engine {

Component::~Component() {
    // Routines and frame lists are normally left on deactivation; this covers teardown paths.
    if (World::instance != nullptr && routineCount_ > 0)
        World::instance->scheduler.StopAll(this);
}

const std::string& Component::name() const {
    return gameObject_->name;
}

void Component::enabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    World::current().RefreshComponent(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Awake (or a builder, before Awake) may start routines too: the component becomes active
    // right after.
    const bool aboutToBeActive = enabled_ && !destroying_ && gameObject_->activeInHierarchy();
    if (!active_ && !aboutToBeActive) {
        Debug::LogError("Coroutine couldn't be started because '" + name() +
                        "' is not active and enabled");
        return {};
    }
    World& world = World::current();
    BusyScope busy(world);
    return world.scheduler.Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    World::current().scheduler.Stop(routine);
}

void Component::StopAllCoroutines() {
    World::current().scheduler.StopAll(this);
}

bool Coroutine::running() const {
    return World::instance != nullptr && World::instance->scheduler.IsRunning(*this);
}

void Destroy(Object* object) {
    if (object != nullptr)
        World::current().QueueDestroy(object);
}

} // namespace engine
