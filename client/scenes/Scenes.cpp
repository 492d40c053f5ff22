#include "client/scenes/Scenes.h"

#include "client/scenes/LobbyPlaceholderScene.h"
#include "client/scenes/SplashScene.h"
#include "client/scenes/login/LoginScene.h"
#include "engine/core/SceneManager.h"

namespace client {

void Scenes::RegisterAll() {
    engine::SceneManager::Register(SplashScene::kName, &SplashScene::Build);
    engine::SceneManager::Register(LoginScene::kName, &LoginScene::Build);
    engine::SceneManager::Register(LobbyPlaceholderScene::kName, &LobbyPlaceholderScene::Build);
}

} // namespace client
