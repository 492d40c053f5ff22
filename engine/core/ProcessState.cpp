#include "engine/core/ProcessState.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    const void* key;
    ProcessState::Reset reset;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
} // namespace

void ProcessState::Register(const void* key, Reset reset) {
    auto& list = entries();
    auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
    if (it != list.end())
        it->reset = std::move(reset);
    else
        list.push_back({key, std::move(reset)});
}

void ProcessState::Unregister(const void* key) {
    std::erase_if(entries(), [&](const Entry& e) { return e.key == key; });
}

void ProcessState::ResetAll() {
    // A reset may register more state; walk by index over a stable copy of the callbacks.
    std::vector<Reset> resets;
    for (const Entry& e : entries())
        resets.push_back(e.reset);
    for (auto& r : resets)
        r();
}

} // namespace engine
