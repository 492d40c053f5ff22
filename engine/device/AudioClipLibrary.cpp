/*
 * Keeps a process-wide map from names to shared clips, created on first use and emptied by a
 * handler registered with ProcessState.
 */
#include "engine/device/AudioClipLibrary.h"

#include "engine/core/ProcessState.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, AudioClipRef>& Clips() {
    static std::map<std::string, AudioClipRef> clips = [] {
        ProcessState::Register(&clips, [] { clips.clear(); });
        return std::map<std::string, AudioClipRef>{};
    }();
    return clips;
}

} // namespace

void AudioClipLibrary::Register(const std::string& name, AudioClipRef clip) {
    // A repeated name replaces the earlier clip, which lives on while others hold a reference.
    Clips()[name] = std::move(clip);
}

AudioClipRef AudioClipLibrary::Find(const std::string& name) {
    const auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

std::vector<std::string> AudioClipLibrary::names() {
    std::vector<std::string> result;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, clip] : Clips()) {
        result.push_back(name);
    }
    return result;
}

} // namespace engine
