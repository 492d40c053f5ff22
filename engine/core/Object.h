#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

namespace detail {
// One entry per live object; the generation changes when the object dies, so stale handles
// never match a later object that reuses the slot. Never shrinks or resets (see Ref).
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
extern std::vector<ObjectSlot> objectSlots;
} // namespace detail

// Base of everything a Ref can point at: game objects and components. Frame loop only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy was called; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return detail::objectSlots[slot_].generation; }

    // The live object behind a handle, or nullptr when it has been destroyed.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= detail::objectSlots.size())
            return nullptr;
        const detail::ObjectSlot& s = detail::objectSlots[slot];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    friend class World;
    friend void Destroy(Object*);
    std::uint32_t slot_;
    bool destroyRequested_ = false;
};

// Destroys a game object (with its children and components) or a component at the end of the
// current frame. Detach first (SetParent(nullptr)) to take an object out of the tree at once.
void Destroy(Object* object);

} // namespace engine
