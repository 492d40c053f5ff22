// World: the engine's state and frame loop.
// Sections: construction and shutdown; frame; lifecycle (enable, disable, destroy);
// scenes; application notifications.
#include "engine/core/World.h"

#include "engine/core/Application.h"
#include "engine/core/BuildScope.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"

#include <cassert>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

World* World::instance = nullptr;

namespace {
// A hook that throws is logged and the frame goes on: one faulty component never stops the
// loop or leaves the engine half-way through a step.
template <class F> void Guarded(Component* c, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(hook) + " of a component on '" + c->name() +
                        "' threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(hook) + " of a component on '" + c->name() +
                        "' threw an unknown exception");
    }
}

// Takes a view so the frame's own calls build no string unless something throws.
template <class F> void Guarded(std::string_view what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(what) + " threw an unknown exception");
    }
}
} // namespace

World& World::current() {
    assert(instance != nullptr && "no engine::Engine exists");
    return *instance;
}

// ---- construction and shutdown ---------------------------------------------------------

World::World(std::unique_ptr<Clock> clock, bool virtualClock)
    : clock_(std::move(clock)), active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    // The flag is the caller's promise that the clock really is a VirtualClock; static_cast
    // doesn't check it.
    if (virtualClock)
        virtualClock_ = static_cast<VirtualClock*>(clock_.get());
    time.clockStart = clock_->nanoseconds();
    // Makes the first frame's delta the time since construction instead of the clock's raw
    // reading.
    time.clockLast = time.clockStart;
    if (virtualClock)
        urlOpener = std::make_shared<RecordingUrlOpener>();
    else
        urlOpener = std::make_shared<SystemUrlOpener>();
}

World::~World() = default;

void World::Shutdown() {
    if (shuttingDown_)
        return;
    ++busyDepth_;
    // OnApplicationQuit reaches every active component before anything is destroyed.
    CallOnAllTrees([](Component* c,
                      bool) { Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); }); },
                   false);
    shuttingDown_ = true;
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    // Comes after the unloads, so values that OnDisable or OnDestroy set are saved too.
    PlayerPrefs::Save();
    // A plain decrement and not EndBusy, which would go on to load a scene that one of the hooks
    // asked for.
    --busyDepth_;
}

// ---- frame -----------------------------------------------------------------------------

void World::Frame() {
    // While the depth is above zero, LoadScene only notes its request, so the objects of the
    // running hooks stay alive until RunPendingLoads below.
    BeginBusy();
    const std::int64_t now = clock_->nanoseconds();
    const std::int64_t real = now - time.clockLast;
    time.clockLast = now;
    time.unscaledDelta = real;
    time.unscaled += real;
    // Adding 0.5 before the cast rounds to the nearest nanosecond: 16,666,667 at scale 0.5 is
    // 8,333,333.5 and becomes 8,333,334.
    time.scaledDelta = static_cast<std::int64_t>(static_cast<double>(real) * time.scale + 0.5);
    time.scaled += time.scaledDelta;
    // Counted before the steps run, since the scheduler and the async loads compare a stored frame
    // number with it to tell earlier frames from this one.
    ++time.frame;
    input.Latch();

    Guarded("An early-update handler", [&] { earlyUpdate.Invoke(); });
    // Comes before the updates because RunUpdates passes over components that haven't started. One
    // enabled during an update therefore waits for the next frame's Start.
    RunStarts();
    RunUpdates(false);
    scheduler.Tick();
    RunUpdates(true);
    RunDestroys();
    RunPendingLoads();
    EndBusy();
}

void World::RunStarts() {
    // Starts may enable more components; they join the list and start in this same step.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // The started_ check also covers duplicates: a component disabled and enabled again before
        // its Start is queued twice.
        if (c == nullptr || c->started_ || !c->active_)
            continue;
        // Set before the call, so a Start that throws is not tried again.
        c->started_ = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
    // Components that are inactive now stay queued and start in a later step that finds them
    // active.
    std::erase_if(pendingStart_, [](const Ref<Component>& r) {
        Component* c = r.get();
        return c == nullptr || c->started_;
    });
}

// Hooks may change the list while it is walked. Additions go to the end and are reached in this
// same pass if already started; removals only null their slot, so nothing shifts under the index.
// Compact closes the gaps afterwards.
void World::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? lateUpdates_ : updates_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c == nullptr || !c->started_)
            continue;
        if (late) {
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
            // A component whose flag is off after the call leaves the list. The slot check leaves
            // alone one that the hook itself took out or that now sits in a new slot at the end.
            if (!c->hasLateUpdate_ && lateUpdates_[i] == c)
                RemoveFromList(lateUpdates_, c->lateUpdateIndex_, lateUpdatesDirty_);
        } else {
            Guarded(c, "Update", [c] { c->Update(); });
            if (!c->hasUpdate_ && updates_[i] == c)
                RemoveFromList(updates_, c->updateIndex_, updatesDirty_);
        }
    }
    Compact(list, !late);
}

// The position is written back into the component, so RemoveFromList needs no search.
void World::AddToList(std::vector<Component*>& list, Component* c, std::int32_t& index) {
    index = static_cast<std::int32_t>(list.size());
    list.push_back(c);
}

// Nulls the slot instead of erasing it, which keeps the other components' stored indexes right and
// a running pass on course. An index of -1 means not listed, so a second removal does nothing.
void World::RemoveFromList(std::vector<Component*>& list, std::int32_t& index, bool& dirty) {
    if (index < 0)
        return;
    list[static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    dirty = true;
}

// Slides the remaining entries down in order and rewrites their stored indexes: A, null, C becomes
// A, C, and C's index goes from 2 to 1. Must not run while the same list is being walked.
void World::Compact(std::vector<Component*>& list, bool update) {
    bool& dirty = update ? updatesDirty_ : lateUpdatesDirty_;
    if (!dirty)
        return;
    std::size_t out = 0;
    for (Component* c : list) {
        if (c == nullptr)
            continue;
        (update ? c->updateIndex_ : c->lateUpdateIndex_) = static_cast<std::int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
    dirty = false;
}

void World::RunDestroys() {
    // Objects that hooks queue meanwhile are handled in this same pass. An entry that was already
    // destroyed along with its parent comes back null.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = pendingDestroy_[i].get();
        if (o == nullptr)
            continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyObjectNow(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
    pendingDestroy_.clear();
}

// ---- lifecycle -------------------------------------------------------------------------

void World::OnComponentAttached(Component* c) {
    // Inside a build scope the component is only queued. Until CloseBuildScope wakes it, awoken_
    // is false and RefreshComponent keeps it inactive.
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(c);
        return;
    }
    BusyScope busy(*this);
    // Set before the call, so an Awake that throws still counts and the component can go on to be
    // enabled.
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
    RefreshComponent(c);
}

void World::CloseBuildScope() {
    assert(buildDepth_ > 0);
    // Only the outermost scope wakes the queue; closing an inner one just lowers the depth.
    if (--buildDepth_ > 0)
        return;
    BusyScope busy(*this);
    // Awake of one may add more components; they are awoken in turn.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].get();
        // An Awake that opens and closes a scope of its own comes back into this method. That
        // inner call wakes what is still queued and clears the list, after which this loop ends
        // because i is past the size.
        if (c == nullptr || c->awoken_ || c->destroying_)
            continue;
        c->awoken_ = true;
        Guarded(c, "Awake", [c] { c->Awake(); });
        RefreshComponent(c);
    }
    pendingAwake_.clear();
}

// Sets the open scopes and their queue aside, so components attached before ResumeBuildScopes wake
// at once. Suspensions nest as a stack: the last one saved is the first restored.
void World::SuspendBuildScopes() {
    suspendedBuilds_.push_back({buildDepth_, std::move(pendingAwake_)});
    buildDepth_ = 0;
    pendingAwake_.clear();
}

void World::ResumeBuildScopes() {
    assert(!suspendedBuilds_.empty() && buildDepth_ == 0 &&
           "a BuildScope opened under a BuildScope::Suspend must close before it");
    SuspendedBuild& saved = suspendedBuilds_.back();
    buildDepth_ = saved.depth;
    pendingAwake_ = std::move(saved.pendingAwake);
    suspendedBuilds_.pop_back();
}

// Brings active_ in line with the component's flags and runs OnEnable or OnDisable when it
// changes. With nothing to change it runs no hook, so it can be called after any of the flags is
// set.
void World::RefreshComponent(Component* c) {
    GameObject* go = c->gameObject_;
    // A component that is merely not awoken yet also gives false. The check below leaves that case
    // out, so its routines go on running.
    const bool want = c->enabled_ && c->awoken_ && !c->destroying_ && go->activeInHierarchy_;
    // Routines started before Awake (inside a BuildScope) stop here too if it never activates.
    if (!want && !c->active_ && c->routineCount_ > 0 &&
        (!c->enabled_ || !go->activeInHierarchy_ || c->destroying_))
        scheduler.StopAll(c);
    if (want == c->active_)
        return;
    BusyScope busy(*this);
    // Stored before the hook: an OnEnable that disables its own component comes back in here and
    // must find it active for OnDisable to run.
    c->active_ = want;
    if (want) {
        if (!c->started_)
            pendingStart_.emplace_back(c);
        // An index of zero or more means already listed; adding it again would update it twice per
        // frame.
        if (c->hasUpdate_ && c->updateIndex_ < 0)
            AddToList(updates_, c, c->updateIndex_);
        if (c->hasLateUpdate_ && c->lateUpdateIndex_ < 0)
            AddToList(lateUpdates_, c, c->lateUpdateIndex_);
        Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    } else {
        RemoveFromList(updates_, c->updateIndex_, updatesDirty_);
        RemoveFromList(lateUpdates_, c->lateUpdateIndex_, lateUpdatesDirty_);
        Guarded(c, "OnDisable", [c] { c->OnDisable(); });
        // Comes after the hook, so routines that OnDisable itself starts are stopped as well.
        scheduler.StopAll(c);
    }
}

void World::RefreshObject(GameObject* go) {
    // A root counts as having an active parent. An object switched on under an inactive parent
    // stays inactive until the parent's own refresh reaches it.
    const bool parentActive = go->parent_ == nullptr || go->parent_->activeInHierarchy_;
    const bool want = go->activeSelf_ && parentActive && !go->destroying_;
    if (want == go->activeInHierarchy_)
        return;
    BusyScope busy(*this);
    // Set before the walk, because RefreshComponent and the refresh of the children read it.
    go->activeInHierarchy_ = want;
    // Components are only added during a walk (removal waits for the end of the frame), so
    // stepping through them by index sees each one. A hook that turns the object back stops
    // the walk: the nested refresh has already set everything below.
    if (want) {
        // Parent before children.
        for (std::size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i)
            RefreshComponent(go->components_[i].get());
        RefreshChildren(go, want);
    } else {
        // Children before parent.
        RefreshChildren(go, want);
        for (std::size_t i = 0; i < go->components_.size() && !go->activeInHierarchy_; ++i)
            RefreshComponent(go->components_[i].get());
    }
}

// Copies the children onto walk_, a stack that nested walks share, and returns where this group
// begins. The caller notes the end before any hook runs, visits the range by index and cuts walk_
// back to base: with 5 entries present and 3 children, the range is 5 up to 8. Indexes are needed
// because a nested walk may reallocate the vector.
std::size_t World::PushChildren(const GameObject* go) {
    const std::size_t base = walk_.size();
    for (const auto& child : go->children_)
        walk_.emplace_back(child.get());
    return base;
}

void World::RefreshChildren(GameObject* go, bool want) {
    // Hooks may move or destroy any child: the walk follows the children as they were and
    // skips those that left.
    const std::size_t base = PushChildren(go);
    const std::size_t end = walk_.size();
    for (std::size_t i = base; i < end && go->activeInHierarchy_ == want; ++i) {
        GameObject* child = walk_[i].get();
        if (child != nullptr && child->parent_ == go)
            RefreshObject(child);
    }
    walk_.resize(base);
}

// Destruction itself waits for RunDestroys. The flag keeps an object from being queued twice.
void World::QueueDestroy(Object* object) {
    if (object == nullptr || object->destroyRequested_)
        return;
    object->destroyRequested_ = true;
    pendingDestroy_.emplace_back(object);
}

// Runs the disable and destroy hooks of a whole subtree but leaves deleting it to the caller.
// Returns true only if the hooks ran and go still exists; on false the caller must leave it alone.
bool World::RunDestroyHooks(GameObject* go) {
    if (go->destroying_)
        return false;
    Ref<GameObject> ref(go);
    // Disable the whole subtree (children first), then OnDestroy children first.
    struct Walk {
        static void Mark(GameObject* o) {
            o->destroying_ = true;
            for (int i = 0; i < o->childCount(); ++i)
                Mark(o->GetChild(i));
        }
        static void Destroyed(World& w, GameObject* o) {
            const std::size_t base = w.PushChildren(o);
            const std::size_t end = w.walk_.size();
            for (std::size_t i = base; i < end; ++i)
                if (GameObject* child = w.walk_[i].get(); child != nullptr && child->parent_ == o)
                    Destroyed(w, child);
            w.walk_.resize(base);
            for (int i = 0; i < o->componentCount(); ++i) {
                Component* c = o->GetComponentAt(i);
                c->destroying_ = true;
                // Needed for components that were inactive already: RefreshObject returns early
                // for their object and never reaches their routines.
                World::current().scheduler.StopAll(c);
                // A component that never woke, such as one still queued in a build scope, gets no
                // OnDestroy.
                if (c->awoken_)
                    Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    };
    // Marking the whole subtree comes first: with destroying_ set, a refresh can only turn things
    // off, and no hook can switch them on again.
    Walk::Mark(go);
    RefreshObject(go);
    if (!ref)
        return false;
    Walk::Destroyed(*this, go);
    return static_cast<bool>(ref);
}

void World::DestroyObjectNow(GameObject* go) {
    if (!RunDestroyHooks(go))
        return;
    // Looked up after the hooks, which may have moved the object to another parent.
    std::vector<std::unique_ptr<GameObject>>& owner = go->siblings();
    for (auto it = owner.begin(); it != owner.end(); ++it) {
        if (it->get() == go) {
            // The pointer leaves the list before the object is deleted, so a destructor that
            // reaches the list finds it whole.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            owner.erase(it);
            doomed.reset();
            return;
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_)
        return;
    Ref<Component> ref(c);
    // From here RefreshComponent can only disable the component, and a nested call for it returns
    // at the check above.
    c->destroying_ = true;
    RefreshComponent(c);
    scheduler.StopAll(c);
    if (!ref)
        return;
    if (c->awoken_)
        Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!ref)
        return;
    auto& list = c->gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            return;
        }
    }
}

void World::EndBusy() {
    assert(busyDepth_ > 0);
    if (--busyDepth_ > 0)
        return;
    // A scene's builder or sceneLoaded handler may ask for the next scene.
    while (hasPendingLoad_) {
        // Keeps the depth above zero during the load, so a scene requested meanwhile is noted for
        // the next round of this loop and not loaded inside the current load.
        ++busyDepth_;
        RunPendingLoads();
        --busyDepth_;
    }
}

// ---- scenes ----------------------------------------------------------------------------

void World::Register(std::string name, SceneManager::Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

void World::LoadScene(const std::string& name) {
    if (busyDepth_ == 0) {
        PerformLoad(name);
        return;
    }
    // Only one request is held: if hooks ask for A and then B in the same frame, only B is loaded.
    hasPendingLoad_ = true;
    pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    pendingAsync_.push_back({op, time.frame});
    return op;
}

void World::RunPendingLoads() {
    if (hasPendingLoad_) {
        // Cleared before the load, so a request made during it stays set.
        hasPendingLoad_ = false;
        PerformLoad(pendingLoad_);
    }
    std::size_t kept = 0;
    // Due loads are taken out before any of them runs, because a builder or completed handler may
    // call LoadSceneAsync and grow pendingAsync_. A request from frame 10 is due in frame 11; the
    // others slide to the front and are kept.
    std::vector<AsyncLoad> ready;
    for (auto& load : pendingAsync_) {
        if (load.requestFrame < time.frame)
            ready.push_back(std::move(load));
        else
            pendingAsync_[kept++] = std::move(load);
    }
    pendingAsync_.resize(kept);
    for (auto& load : ready) {
        load.operation->succeeded_ = PerformLoad(load.operation->sceneName());
        // Set for a failed load too: with an unregistered name, succeeded_ is false but the
        // operation ends and completed is raised.
        load.operation->done_ = true;
        Guarded("A scene load's completed handler", [&] { load.operation->completed.Invoke(); });
    }
}

bool World::PerformLoad(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    // A copy, because a hook or the builder itself may register the same name again and replace
    // the stored function while it runs.
    SceneManager::Builder builder = it->second;
    BusyScope busy(*this);
    UnloadScene(*active_);
    // In place before the builder runs, so the roots it creates go to the new scene.
    active_ = std::make_unique<Scene>(name);
    // A failing builder leaves what it built so far; the load still counts as done.
    Guarded("The builder of scene '" + name + "'", [&] {
        // Closes at the end of this lambda, so the built components have woken before sceneLoaded
        // is raised, unless the load was started inside a build scope that is still open.
        BuildScope scope;
        builder();
    });
    Guarded("A sceneLoaded handler", [&] { SceneManager::sceneLoaded.Invoke(name); });
    return true;
}

void World::UnloadScene(Scene& scene) {
    // Hooks run root by root in hierarchy order; they may move roots, and the roots they add
    // get their hooks in a further pass.
    for (bool again = true; again;) {
        const std::size_t base = walk_.size();
        for (const auto& root : scene.roots_)
            if (!root->destroying_)
                walk_.emplace_back(root.get());
        const std::size_t end = walk_.size();
        // RunDestroyHooks marks each root, so a pass that finds no unmarked one ends the loop. If
        // B's OnDestroy adds root C, the second pass handles C and the third finds nothing. A root
        // moved to another scene before its turn is skipped and survives.
        again = end > base;
        for (std::size_t i = base; i < end; ++i)
            if (GameObject* root = walk_[i].get(); root != nullptr && root->scene_ == &scene)
                RunDestroyHooks(root);
        walk_.resize(base);
    }
    // Moved to a local, so the scene's list is already empty while the objects are deleted.
    std::vector<std::unique_ptr<GameObject>> doomed = std::move(scene.roots_);
    scene.roots_.clear();
    doomed.clear();
}

// Hands ownership of a root to the end of the other scene's list. The object stays where it is in
// memory, so pointers to it remain valid, and no hooks run.
void World::MoveRoot(GameObject* go, Scene& to) {
    Scene* from = go->scene_;
    // Also protects the loop below: with one and the same scene, push_back could invalidate the
    // iterator that is erased next.
    if (from == &to)
        return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
        if (it->get() == go) {
            to.roots_.push_back(std::move(*it));
            from->roots_.erase(it);
            go->scene_ = &to;
            return;
        }
    }
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (go == nullptr)
        return;
    GameObject* root = go;
    while (root->parent_ != nullptr)
        root = root->parent_;
    if (root != go)
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; applied to root '" +
                          root->name + "'");
    MoveRoot(root, *persistent_);
}

// ---- application notifications ---------------------------------------------------------

void World::CallOnAllTrees(void (*call)(Component*, bool), bool value) {
    // The components active when the notice starts, in hierarchy order, each once: hooks may
    // move or destroy anything, and a component that stopped being active is skipped.
    std::vector<Ref<Component>> targets;
    struct Collect {
        static void Tree(std::vector<Ref<Component>>& out, const GameObject* go) {
            // Skips the whole subtree, since nothing below an inactive object can be active.
            if (!go->activeInHierarchy_)
                return;
            for (const auto& c : go->components_)
                if (c->active_)
                    out.emplace_back(c.get());
            for (const auto& child : go->children_)
                Tree(out, child.get());
        }
    };
    for (Scene* scene : {active_.get(), persistent_.get()})
        for (const auto& root : scene->roots_)
            Collect::Tree(targets, root.get());
    for (const Ref<Component>& target : targets)
        if (Component* c = target.get(); c != nullptr && c->active_)
            call(c, value);
}

void World::NotifyPause(bool value) {
    // Set before the hooks run, so they read the new value.
    paused = value;
    BeginBusy();
    CallOnAllTrees(
        [](Component* c, bool v) {
            Guarded(c, "OnApplicationPause", [c, v] { c->OnApplicationPause(v); });
        },
        value);
    // Saves only when pausing, and after the hooks, so preferences written in OnApplicationPause
    // are included.
    if (value)
        PlayerPrefs::Save();
    // A scene that a hook asked for is loaded here if nothing else is busy.
    EndBusy();
}

// Follows the same order as NotifyPause but saves no preferences.
void World::NotifyFocus(bool value) {
    focused = value;
    BeginBusy();
    CallOnAllTrees(
        [](Component* c, bool v) {
            Guarded(c, "OnApplicationFocus", [c, v] { c->OnApplicationFocus(v); });
        },
        value);
    EndBusy();
}

} // namespace engine
