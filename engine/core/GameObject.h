#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// A node of the scene tree: name, active flag, ordered children (owned), components (owned),
// a transform and a UI rectangle. Roots are owned by their scene. Frame loop only.
//
// Activation: SetActive(true) runs OnEnable parent before children, in child order;
// SetActive(false) runs OnDisable children before parent. Repeating either does nothing.
//
// Changing the tree from a hook is safe: any hook (OnEnable, OnDisable, OnDestroy, pause,
// focus, quit) may detach, reparent or destroy any object, itself and its siblings included.
// A walk over children goes through the children the parent had when the walk reached it,
// held weakly: one destroyed or no longer under that parent is skipped (it took its state
// from where it went), every other still gets its turn. Pause, focus and quit go to the
// components active when the notice starts, each once, skipping those no longer active when
// their turn comes. Components added during a walk become active with their object as usual.
class GameObject final : public Object {
public:
    // Creates an active object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // First active object with this name, searching every loaded scene; a name with '/' is a
    // path from a root ("Canvas/Panel/Button").
    static GameObject* Find(std::string_view name);
    // First component of type T on an active object (or any object) of every loaded scene.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

    ~GameObject() override;

    std::string name;
    // Transform, relative to the parent. Angles are degrees, applied Z, then X, then Y.
    Vector3 localPosition{};
    Vector3 localEulerAngles{};
    Vector3 localScale{1, 1, 1};
    // UI layout; the anchored position is localPosition's x and y.
    RectTransform rectTransform;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // The i-th child; asserts that i is in range.
    GameObject* GetChild(int index) const;
    // Direct child by name, or a path of names separated by '/'; nullptr when absent.
    GameObject* FindChild(std::string_view path) const;
    // Moves the object under `parent` (nullptr: a root of the active scene), as its last
    // child. keepWorld keeps the world position, rotation (see eulerAngles) and scale (as
    // lossyScale describes it); otherwise the local values stay. Takes effect at once; refuses
    // (with an error) to parent under a descendant. A detached object stays in its scene.
    void SetParent(GameObject* parent, bool keepWorld = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(siblingCount() - 1); }
    // True if this is `other` or lies below it.
    bool IsChildOf(const GameObject* other) const;
    // The scene that owns this object's root.
    Scene* scene() const;

    // Adds a component constructed from args; Awake and, if active, OnEnable run at once
    // (inside a BuildScope, when the scope closes).
    template <class T, class... A> T* AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    // This object first, then its descendants depth-first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const { return components_[index].get(); }

    // World transform, derived from the parents.
    Vector3 position() const;
    void position(Vector3 world);
    Vector3 lossyScale() const;
    // World rotation as Euler angles (degrees, Z then X then Y, as the local ones). When at
    // most one of this object and its ancestors is rotated, or all turn about one axis (the UI
    // case: Z only), it is the plain sum of their angles, unwrapped. Otherwise the rotations are
    // composed exactly and read back with x in [-90, 90] and y, z in (-180, 180]; at x = +-90
    // the turn goes to y.
    Vector3 eulerAngles() const;
    // Sets localEulerAngles so the world rotation is `world`: world minus the parents' sum when
    // no parent is rotated or the parents and `world` turn about one axis; otherwise exactly, as
    // above.
    void eulerAngles(Vector3 world);
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Vector2 anchoredPosition() const { return {localPosition.x, localPosition.y}; }
    void anchoredPosition(Vector2 p) {
        localPosition.x = p.x;
        localPosition.y = p.y;
    }

private:
    friend class World;
    friend class Scene;
    friend class Component;

    explicit GameObject(std::string n) : name(std::move(n)) {}
    void AttachComponent(std::unique_ptr<Component> component);
    int siblingCount() const;
    std::vector<std::unique_ptr<GameObject>>& siblings();

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots only
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

namespace detail {
void ForEachLoadedRoot(bool (*visit)(GameObject*, void*), void* context);
} // namespace detail

template <class T, class... A> T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    for (const auto& child : children_)
        child->CollectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    struct Search {
        bool includeInactive;
        T* found = nullptr;
    } search{includeInactive};
    detail::ForEachLoadedRoot(
        [](GameObject* root, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            s->found = root->GetComponentInChildren<T>(s->includeInactive);
            return s->found == nullptr;
        },
        &search);
    return search.found;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

} // namespace engine
