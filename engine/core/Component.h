#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>

namespace engine {

class GameObject;

// Behaviour attached to a GameObject, which owns it. The engine calls the hooks in this order:
// Awake (when added; inside a BuildScope when the scope closes), OnEnable (each time it becomes
// enabled and active in the hierarchy), Start (once, before its first Update), Update and
// LateUpdate (every frame while active and enabled), OnDisable (each time it stops being
// active and enabled, and before OnDestroy), OnDestroy. Frame loop only.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // The object this component is attached to; valid for the component's whole life.
    GameObject* gameObject() const { return gameObject_; }
    // The name of the object this component is attached to.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Enables or disables the component; OnEnable / OnDisable follow when it changes.
    void enabled(bool value);
    // True between OnEnable and OnDisable.
    bool isActiveAndEnabled() const { return active_; }

    // Runs the routine's first step at once; later steps on the frame loop. The routine belongs
    // to this component and is destroyed when the component stops being active and enabled.
    // Allowed before and in Awake of a component about to be enabled; on an inactive or disabled
    // component it logs an error and returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    // Destroys the routine (its locals' destructors run); does nothing if it already ended.
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    template <class T> T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as not needing the hook, so the frame loop drops it.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool active_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    std::int32_t updateIndex_ = -1;
    std::int32_t lateUpdateIndex_ = -1;
    std::int32_t startIndex_ = -1;
    std::uint32_t routineCount_ = 0;
};

} // namespace engine

#include "engine/core/GameObject.h"
