#pragma once

#include "engine/device/AudioClip.h"

#include <string>
#include <vector>

namespace engine {

// The sounds the app ships, by name, for scene builders to hand to their players and sources.
// The app registers them after creating the engine; a new engine starts empty. Frame loop
// only.
class AudioClipLibrary {
public:
    // Adds or replaces the clip of `name`.
    static void Register(const std::string& name, AudioClipRef clip);
    // The clip of `name`, or empty.
    static AudioClipRef Find(const std::string& name);
    static std::vector<std::string> names();
};

} // namespace engine
