#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Scene registry and loading. Loading a scene destroys every object of the active scene
// (OnDisable and OnDestroy, children first) except those moved with DontDestroyOnLoad, then
// runs the scene's builder inside a BuildScope and raises sceneLoaded. Frame loop only.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Registers (or replaces) the builder of a scene; the registry is reset with the engine.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Loads at once when called between frames; during a frame, at the end of that frame (so
    // the caller's objects outlive the call). An unknown name logs an error and changes nothing.
    static void LoadScene(const std::string& name);
    // Loads at step 6 of a later frame (the next one to begin).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // The scene new root objects go to.
    static Scene& GetActiveScene();
    // The scene of objects that survive loads.
    static Scene& persistentScene();
    // Moves the object's root into the persistent scene.
    static void DontDestroyOnLoad(GameObject* object);

    // Raised after a scene has been built, with its name.
    static StaticEvent<const std::string&> sceneLoaded;
};

} // namespace engine
