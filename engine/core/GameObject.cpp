/*
 * Implements the object tree: creation, search by name, reparenting, sibling order and transforms.
 * An object is owned by its parent's children_ or, for a root, by its scene's roots_, and
 * siblings() picks the right list. Only a root carries scene_, so scene() climbs to the top to
 * find it. Transforms are stored as local values, and world values are worked out through the
 * parents on each call. Creating, reparenting or switching an object ends with
 * World::RefreshObject, once the tree and flags are in their new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vector3 RotateZ(Vector3 v, float deg) {
    // An angle of exactly 0 returns the vector untouched, so unrotated objects pick up no rounding
    // error.
    if (deg == 0)
        return v;
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
Vector3 RotateX(Vector3 v, float deg) {
    if (deg == 0)
        return v;
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
Vector3 RotateY(Vector3 v, float deg) {
    if (deg == 0)
        return v;
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
// Z, then X, then Y, as the engine the client code assumes.
Vector3 Rotate(Vector3 euler, Vector3 v) {
    return RotateY(RotateX(RotateZ(v, euler.z), euler.x), euler.y);
}
// Undoes Rotate by applying the negated angles in the opposite order: Y, X, then Z.
Vector3 Unrotate(Vector3 euler, Vector3 v) {
    return RotateZ(RotateX(RotateY(v, -euler.y), -euler.x), -euler.z);
}
// A zero scale has no inverse; 0 keeps infinities and NaN out of the transforms.
float SafeDiv(float a, float b) {
    return b == 0 ? 0 : a / b;
}

// Rotations as 3 x 3 matrices in double, so chains of parents lose little.
struct Rotation {
    double m[3][3];

    static Rotation Identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }
    static Rotation About(int axis, double deg) {
        const double r = deg * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
        Rotation out = Identity();
        // The two axes that turn, taken cyclically so the signs come out right: for y they are z
        // and x, which puts +s in m[0][2], as in RotateY.
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        out.m[a][a] = c;
        out.m[a][b] = -s;
        out.m[b][a] = s;
        out.m[b][b] = c;
        return out;
    }
    // Z, then X, then Y: the matrix Ry * Rx * Rz.
    static Rotation FromEuler(Vector3 e) { return About(1, e.y) * About(0, e.x) * About(2, e.z); }
    friend Rotation operator*(const Rotation& p, const Rotation& q) {
        Rotation out{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    out.m[i][j] += p.m[i][k] * q.m[k][j];
        return out;
    }
    // For a pure rotation the transpose is also the inverse.
    Rotation Transposed() const {
        Rotation out{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out.m[i][j] = m[j][i];
        return out;
    }
    // The angles back: m[1][2] = -sin x, m[1][0] / m[1][1] give z, m[0][2] / m[2][2] give y.
    Vector3 ToEuler() const {
        constexpr double kDeg = 180.0 / std::numbers::pi;
        // Rounding in the products can push the value just past 1, where asin would return NaN.
        const double sx = std::clamp(-m[1][2], -1.0, 1.0);
        const double x = std::asin(sx);
        double y, z;
        // Near x = 90 or -90 degrees, the matrix entries used here for y and z all approach 0, and
        // atan2 would return noise.
        if (std::abs(sx) < 1 - 1e-9) {
            y = std::atan2(m[0][2], m[2][2]);
            z = std::atan2(m[1][0], m[1][1]);
        } else {
            // Gimbal lock: z and y turn about the same axis; all of it goes to y.
            y = std::atan2(-m[2][0], m[0][0]);
            z = 0;
        }
        return {static_cast<float>(x * kDeg), static_cast<float>(y * kDeg),
                static_cast<float>(z * kDeg)};
    }
};

// The one axis (0 x, 1 y, 2 z) an Euler triple turns about, -1 for none, 3 for several.
int SingleAxis(Vector3 e) {
    const int turned = (e.x != 0) + (e.y != 0) + (e.z != 0);
    if (turned == 0)
        return -1;
    if (turned > 1)
        return 3;
    return e.x != 0 ? 0 : (e.y != 0 ? 1 : 2);
}

// Folds one more Euler triple into the axis shared so far (-1 none yet, 3 no common axis).
int ShareAxis(int shared, Vector3 e) {
    // Two turns about z keep the result 2; a z turn followed by an x turn gives 3. Once 3 is
    // reached it stays, since no single axis equals it.
    const int axis = SingleAxis(e);
    if (axis == -1)
        return shared;
    if (shared == -1 || shared == axis)
        return axis;
    return 3;
}

} // namespace

namespace detail {
// Visits the roots of the active scene, then those of the persistent one, until visit returns
// false. The callback is a plain function pointer, so lambdas passed here cannot capture and must
// carry their state through context.
void ForEachLoadedRoot(bool (*visit)(GameObject*, void*), void* context) {
    World& w = World::current();
    for (Scene* scene : {&w.activeScene(), &w.persistentScene()})
        for (int i = 0; i < scene->rootCount(); ++i)
            if (!visit(scene->GetRoot(i), context))
                return;
}
} // namespace detail

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World& w = World::current();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    // Moving the unique_ptr transfers ownership only; the object stays where it is, so this
    // pointer remains valid.
    GameObject* raw = go.get();
    if (parent != nullptr) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(go));
    } else {
        raw->scene_ = &w.activeScene();
        w.activeScene().roots_.push_back(std::move(go));
    }
    // Must follow the linking above, because activity in the hierarchy depends on the parent.
    w.RefreshObject(raw);
    return raw;
}

GameObject::~GameObject() {
    // Components go before children, each in reverse order of addition.
    while (!components_.empty())
        components_.pop_back();
    // Popped one by one because the order in which a vector destroys its elements is not
    // specified.
    while (!children_.empty())
        children_.pop_back();
}

namespace {
GameObject* FindIn(GameObject* go, std::string_view name) {
    // An inactive object hides its whole subtree. Otherwise the search goes depth first, testing
    // an object before its children.
    if (!go->activeInHierarchy())
        return nullptr;
    if (go->name == name)
        return go;
    for (int i = 0; i < go->childCount(); ++i)
        if (GameObject* found = FindIn(go->GetChild(i), name))
            return found;
    return nullptr;
}
} // namespace

// With a slash, the first segment must name an active root and the remainder is a path below it;
// without one, any active object at any depth can match. Null when nothing matches.
GameObject* GameObject::Find(std::string_view name) {
    struct Search {
        std::string_view name;
        GameObject* found = nullptr;
    } search{name};
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        detail::ForEachLoadedRoot(
            [](GameObject* root, void* ctx) {
                auto* s = static_cast<Search*>(ctx);
                const auto slash = s->name.find('/');
                if (root->name != s->name.substr(0, slash) || !root->activeInHierarchy())
                    return true;
                GameObject* child = root->FindChild(s->name.substr(slash + 1));
                // FindChild ignores activity, so the object it finds is checked here.
                if (child != nullptr && child->activeInHierarchy())
                    s->found = child;
                return s->found == nullptr;
            },
            &search);
        return search.found;
    }
    detail::ForEachLoadedRoot(
        [](GameObject* root, void* ctx) {
            auto* s = static_cast<Search*>(ctx);
            s->found = FindIn(root, s->name);
            return s->found == nullptr;
        },
        &search);
    return search.found;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    World::current().RefreshObject(this);
}

GameObject* GameObject::GetChild(int index) const {
    assert(index >= 0 && index < childCount() && "GetChild index out of range");
    return children_[static_cast<std::size_t>(index)].get();
}

// Matches direct children segment by segment, including inactive ones. If the first child named
// "a" has no "b" below it, the next child named "a" is tried for "a/b".
GameObject* GameObject::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name != head)
            continue;
        if (slash == std::string_view::npos)
            return child.get();
        if (GameObject* found = child->FindChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() {
    if (parent_ != nullptr)
        return parent_->children_;
    return scene_->roots_;
}

int GameObject::siblingCount() const {
    return static_cast<int>(const_cast<GameObject*>(this)->siblings().size());
}

// An object counts as a child of itself, which lets SetParent refuse itself as a parent with the
// same test.
bool GameObject::IsChildOf(const GameObject* other) const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_)
        if (o == other)
            return true;
    return false;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_ != nullptr)
        root = root->parent_;
    return root->scene_;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_)
        return;
    // Such a link would form a cycle: the subtree would own itself, and the walks up the parents
    // would never end.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + name + "' cannot become a child of its own descendant '" +
                        parent->name + "'");
        return;
    }
    // World values are read before relinking, since they are computed through the old parents.
    const Vector3 worldPos = position();
    const Vector3 worldEuler = eulerAngles();
    const Vector3 worldScale = lossyScale();
    // A child has no scene_ of its own, so the scene is looked up while still linked; an object
    // that becomes a root stays in it.
    Scene* oldScene = scene();

    std::unique_ptr<GameObject> self;
    auto& from = siblings();
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise destroy this object
            // in the middle of the call.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    assert(self && "object missing from its parent");
    if (parent != nullptr) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = oldScene;
        oldScene->roots_.push_back(std::move(self));
    }
    // Without keepWorld the local values stay as they are, so the object may jump to a new place
    // under its new parent.
    if (keepWorld) {
        const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::one();
        eulerAngles(worldEuler);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5.
        localScale = {SafeDiv(worldScale.x, parentScale.x), SafeDiv(worldScale.y, parentScale.y),
                      SafeDiv(worldScale.z, parentScale.z)};
        position(worldPos);
    }
    // The new parent may differ in activity from the old one.
    World::current().RefreshObject(this);
}

int GameObject::GetSiblingIndex() const {
    auto& list = const_cast<GameObject*>(this)->siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = siblings();
    const int current = GetSiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    // Out-of-range indexes are clamped, so any large number means last.
    const int target = index < 0 ? 0 : (index > last ? last : index);
    if (current == target)
        return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    // The target is the final position, counted after the removal: moving A to 2 in A B C D leaves
    // B C D, then gives B C A D.
    list.insert(list.begin() + target, std::move(self));
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner and the list entry are set before World is told, because a component may wake
    // during that call and use its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    World::current().OnComponentAttached(raw);
}

// Scales, rotates, moves, then repeats in the parent. With scale 2, a z turn of 90 and position
// (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vector3 GameObject::TransformPoint(Vector3 local) const {
    const Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    const Vector3 inParent = localPosition + Rotate(localEulerAngles, scaled);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    // The outermost parent is undone first, so the recursion comes before this object's own step.
    // An axis with zero scale yields 0.
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    const Vector3 v = Unrotate(localEulerAngles, inParent - localPosition);
    return {SafeDiv(v.x, localScale.x), SafeDiv(v.y, localScale.y), SafeDiv(v.z, localScale.z)};
}

Vector3 GameObject::position() const {
    // localPosition is already in the parent's space, so this object's own rotation and scale play
    // no part.
    return parent_ != nullptr ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::position(Vector3 world) {
    localPosition = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

// Multiplies the local scales axis by axis and ignores rotation, so it is only approximate when a
// rotated object sits under a non-uniform scale.
Vector3 GameObject::lossyScale() const {
    Vector3 s = localScale;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

Vector3 GameObject::eulerAngles() const {
    Vector3 sum{};
    int shared = -1, rotated = 0;
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        sum = sum + o->localEulerAngles;
        shared = ShareAxis(shared, o->localEulerAngles);
        rotated += SingleAxis(o->localEulerAngles) != -1;
    }
    // Turns about one common axis simply add up, which avoids the matrices and keeps the plain
    // sum: 350 and 20 about z read 370, where the matrix route would give 10. With a single
    // rotated object the sum is just its own triple.
    if (rotated <= 1 || shared != 3)
        return sum;
    Rotation world = Rotation::FromEuler(localEulerAngles);
    // Each ancestor is multiplied on the left, because its rotation applies after those below it.
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        world = Rotation::FromEuler(p->localEulerAngles) * world;
    return world.ToEuler();
}

void GameObject::eulerAngles(Vector3 world) {
    Vector3 parentSum{};
    // The requested rotation takes part in the axis test too, because subtracting is right only if
    // it shares the parents' axis.
    int shared = ShareAxis(-1, world), parentsRotated = 0;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        parentSum = parentSum + p->localEulerAngles;
        shared = ShareAxis(shared, p->localEulerAngles);
        parentsRotated += SingleAxis(p->localEulerAngles) != -1;
    }
    // With no rotated parent the sum is 0 and world is stored unchanged. On a shared axis, 75
    // about z under a parent at 30 stores 45.
    if (parentsRotated == 0 || shared != 3) {
        localEulerAngles = world - parentSum;
        return;
    }
    Rotation parentWorld = Rotation::Identity();
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        parentWorld = Rotation::FromEuler(p->localEulerAngles) * parentWorld;
    // Since world = parent * local, local is the inverse of the parent times world. The angles
    // read back may differ from those given while describing the same rotation.
    localEulerAngles = (parentWorld.Transposed() * Rotation::FromEuler(world)).ToEuler();
}

} // namespace engine
