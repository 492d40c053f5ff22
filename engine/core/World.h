#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class UrlOpener;

// Time of the current frame, in nanoseconds so that frame sums are exact.
struct TimeState {
    std::int64_t scaled = 0;
    std::int64_t unscaled = 0;
    std::int64_t scaledDelta = 0;
    std::int64_t unscaledDelta = 0;
    double scale = 1.0;
    std::uint64_t frame = 0;
    std::int64_t clockStart = 0;
    std::int64_t clockLast = 0;
};

class World;

// Holds the engine busy for a scope (see World::BeginBusy).
struct BusyScope {
    explicit BusyScope(World& w);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    World& world;
};

// Everything the engine holds: scenes, frame lists, routines, time, input and application
// state. Internal to the engine; reached through the static facades. Frame loop only.
class World {
public:
    World(std::unique_ptr<Clock> clock, bool virtualClock);
    ~World();

    static World& current();
    static World* instance;

    void Frame();
    void Shutdown();

    // Lifecycle.
    void OnComponentAttached(Component* c);
    void RefreshComponent(Component* c);
    void RefreshObject(GameObject* go);
    void QueueDestroy(Object* object);
    void DestroyObjectNow(GameObject* go);
    // OnDisable and OnDestroy of a subtree; false if a hook destroyed it already.
    bool RunDestroyHooks(GameObject* go);
    void DestroyComponentNow(Component* c);
    void OpenBuildScope() { ++buildDepth_; }
    void CloseBuildScope();
    // BuildScope::Suspend: set the open scopes and their waiting components aside, and back.
    void SuspendBuildScopes();
    void ResumeBuildScopes();

    // A scene load requested while hooks, handlers or routines are on the stack waits until the
    // outermost of them returns (or the end of the frame), so nobody's object dies under them.
    void BeginBusy() { ++busyDepth_; }
    void EndBusy();

    // Scenes.
    void Register(std::string name, SceneManager::Builder builder);
    bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void DontDestroyOnLoad(GameObject* go);
    void MoveRoot(GameObject* go, Scene& to);

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);

    Clock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return virtualClock_; }
    TimeState time;
    RoutineScheduler scheduler{time};
    InputState input;
    Event<> earlyUpdate;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool quitRequested = false;
    bool paused = false;
    bool focused = true;
    std::shared_ptr<UrlOpener> urlOpener;

private:
    void RemoveFromList(std::vector<Component*>& list, std::int32_t& index, bool& dirty);
    void AddToList(std::vector<Component*>& list, Component* c, std::int32_t& index);
    void Compact(std::vector<Component*>& list, bool update);
    void RunStarts();
    void RunUpdates(bool late);
    void RunDestroys();
    void RunPendingLoads();
    bool PerformLoad(const std::string& name);
    void UnloadScene(Scene& scene);
    // Every active component of both scenes, the loaded one first, depth-first in child order.
    void CallOnAllTrees(void (*call)(Component*, bool), bool value);
    // Pushes weak references to go's children onto walk_; returns where they start. The caller
    // walks them by index (nested walks push above) and resizes walk_ back when done.
    std::size_t PushChildren(const GameObject* go);
    void RefreshChildren(GameObject* go, bool want);

    std::unique_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, SceneManager::Builder> builders_;

    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    bool updatesDirty_ = false;
    bool lateUpdatesDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Object>> pendingDestroy_;
    // One stack shared by the nested tree walks, so a walk allocates only when it grows.
    std::vector<Ref<GameObject>> walk_;
    int buildDepth_ = 0;
    struct SuspendedBuild {
        int depth;
        std::vector<Ref<Component>> pendingAwake;
    };
    std::vector<SuspendedBuild> suspendedBuilds_;
    int busyDepth_ = 0;
    bool hasPendingLoad_ = false;
    std::string pendingLoad_;
    struct AsyncLoad {
        std::shared_ptr<AsyncOperation> operation;
        std::uint64_t requestFrame;
    };
    std::vector<AsyncLoad> pendingAsync_;
    bool shuttingDown_ = false;
};

} // namespace engine

namespace engine {
inline BusyScope::BusyScope(World& w) : world(w) {
    world.BeginBusy();
}
inline BusyScope::~BusyScope() {
    world.EndBusy();
}
} // namespace engine
