/*
 * Ties each scene's name to its static Build function, so that the scene manager can build the
 * scene by name. Only function pointers are handed over here; a scene must be registered before
 * its name is loaded.
 */
#include "client/scenes/Scenes.h"

#include "client/scenes/SplashScene.h"
#include "client/scenes/gameplay/TeenPattiScene.h"
#include "client/scenes/lobby/LobbyScene.h"
#include "client/scenes/login/LoginScene.h"
#include "client/scenes/rummy/RummyScene.h"
#include "engine/core/SceneManager.h"

namespace client {

void Scenes::RegisterAll() {
    engine::SceneManager::Register(SplashScene::kName, &SplashScene::Build);
    engine::SceneManager::Register(LoginScene::kName, &LoginScene::Build);
    engine::SceneManager::Register(lobby::LobbyScene::kName, &lobby::LobbyScene::Build);
    engine::SceneManager::Register(TeenPattiScene::kName, &TeenPattiScene::Build);
    engine::SceneManager::Register(rummy::RummyScene::kName, &rummy::RummyScene::Build);
}

} // namespace client
