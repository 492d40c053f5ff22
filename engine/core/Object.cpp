/*
 * Gives each object a table slot on construction and recycles it on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace detail {
std::vector<ObjectSlot> objectSlots;
namespace {
std::vector<std::uint32_t> freeSlots;
}
} // namespace detail

Object::Object() {
    if (!detail::freeSlots.empty()) {
        // A reused slot keeps its raised generation, so old handles miss.
        slot_ = detail::freeSlots.back();
        detail::freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(detail::objectSlots.size());
        detail::objectSlots.emplace_back();
    }
    detail::objectSlots[slot_].object = this;
}

Object::~Object() {
    detail::ObjectSlot& s = detail::objectSlots[slot_];
    s.object = nullptr;
    ++s.generation;
    // Wrapping past 0xffffffff gives 0, which empty Refs hold, so 1 follows.
    if (s.generation == 0)
        s.generation = 1;
    detail::freeSlots.push_back(slot_);
}

} // namespace engine
