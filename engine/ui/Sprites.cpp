/*
 * Maps sprite names to shared pictures and numbers the changes. One counter serves both purposes:
 * its current value is the store's revision, and the value at registration becomes the entry's
 * generation. Removing and resetting advance it as well, so renderers can poll revision() and
 * compare generations only when it moved.
 */
#include "engine/ui/Sprites.h"

#include "engine/core/ProcessState.h"
#include "engine/log/Debug.h"

#include <map>
#include <utility>

namespace engine {

namespace {

struct Entry {
    std::shared_ptr<const Texture2D> texture;
    std::uint64_t generation = 0;
};

struct Store {
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries;
    // Not reset with the engine: a renderer that outlives one must never see a number again.
    std::uint64_t counter = 0;
};

Store& store() {
    static Store s;
    static const bool registered = [] {
        ProcessState::Register(&s, [] {
            s.entries.clear();
            // Emptying the store is a change too, so the revision has to move.
            ++s.counter;
        });
        return true;
    }();
    (void)registered;
    return s;
}

} // namespace

bool Sprites::Register(std::string name, std::shared_ptr<const Texture2D> texture) {
    if (name.empty()) {
        Debug::LogError("Sprites: a picture needs a name");
        return false;
    }
    if (texture == nullptr || !texture->valid()) {
        Debug::LogError("Sprites: refused the picture '" + name + "': " +
                        (texture == nullptr ? std::string("none given")
                                            : std::to_string(texture->width) + " x " +
                                                  std::to_string(texture->height) + " with " +
                                                  std::to_string(texture->rgba.size()) + " bytes"));
        return false;
    }
    Store& s = store();
    // Incremented before use, so generations start at 1 and 0 stays free for "no picture".
    // Registering A and B gives 1 and 2; removing A moves the revision to 3, and registering A
    // again gives it 4.
    s.entries[std::move(name)] = Entry{std::move(texture), ++s.counter};
    return true;
}

// The caller shares ownership, so the picture outlives its removal or replacement for as long as
// the pointer is held.
std::shared_ptr<const Texture2D> Sprites::Find(std::string_view name) {
    const Store& s = store();
    const auto it = s.entries.find(name);
    return it != s.entries.end() ? it->second.texture : nullptr;
}

bool Sprites::Remove(std::string_view name) {
    Store& s = store();
    const auto it = s.entries.find(name);
    if (it == s.entries.end())
        return false;
    s.entries.erase(it);
    ++s.counter;
    return true;
}

std::uint64_t Sprites::generation(std::string_view name) {
    const Store& s = store();
    const auto it = s.entries.find(name);
    return it != s.entries.end() ? it->second.generation : 0;
}

std::uint64_t Sprites::revision() {
    return store().counter;
}

std::vector<std::string> Sprites::names() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : store().entries)
        out.push_back(name);
    return out;
}

} // namespace engine
