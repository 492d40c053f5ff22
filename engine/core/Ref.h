#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// Weak handle to a game object or component: reads as empty once the target is destroyed.
// Two integers, no allocation; copying and reading are cheap. Frame loop only.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        static_assert(std::is_base_of_v<Object, T>, "Ref needs a GameObject or Component");
        if (target != nullptr) {
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        Object* o = Object::Resolve(slot_, generation_);
        return o != nullptr ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { *this = Ref(); }

    // Two refs are equal when they name the same target (both empty counts as equal).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
