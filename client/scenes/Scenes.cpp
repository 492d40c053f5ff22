#include "client/scenes/Scenes.h"

#include "client/scenes/LoginPlaceholderScene.h"
#include "client/scenes/SplashScene.h"
#include "engine/core/SceneManager.h"

namespace client {

void Scenes::RegisterAll() {
    engine::SceneManager::Register(SplashScene::kName, &SplashScene::Build);
    engine::SceneManager::Register(LoginPlaceholderScene::kName, &LoginPlaceholderScene::Build);
}

} // namespace client
