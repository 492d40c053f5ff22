/*
 * Runs the splash as a coroutine started on each activation, so the wait suspends only the routine
 * and not the frame loop.
 */
#include "client/signin/SplashScreen.h"

#include "engine/core/SceneManager.h"

namespace client {

void SplashScreen::OnEnable() {
    StartCoroutine(LoadLogin());
}

engine::Routine SplashScreen::LoadLogin() {
    co_await engine::WaitForSeconds{kSeconds};
    engine::SceneManager::LoadSceneAsync("Login");
}

} // namespace client
