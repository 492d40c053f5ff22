/*
 * Forwards each call to the World that is current at that moment, so builders and scenes belong to
 * that engine and not to this class. A World must exist first, as World::current asserts. The one
 * piece of state here is the static sceneLoaded event, which World::PerformLoad raises.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

namespace engine {

StaticEvent<const std::string&> SceneManager::sceneLoaded;

void SceneManager::Register(std::string name, Builder builder) {
    World::current().Register(std::move(name), std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) {
    return World::current().IsRegistered(name);
}
void SceneManager::LoadScene(const std::string& name) {
    World::current().LoadScene(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::current().LoadSceneAsync(name);
}
Scene& SceneManager::GetActiveScene() {
    return World::current().activeScene();
}
Scene& SceneManager::persistentScene() {
    return World::current().persistentScene();
}
void SceneManager::DontDestroyOnLoad(GameObject* object) {
    World::current().DontDestroyOnLoad(object);
}

} // namespace engine
