/*
 * Adds a button to the bar that loads the Rummy scene asynchronously when clicked.
 */
#include "client/scenes/lobby/RummyEntry.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/ui/ClickAction.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace client::lobby {

void RummyEntry::Build(engine::GameObject* bar) {
    engine::Button* button = LobbyPieces::Button(bar, "RummyButton", "lobby_rummy", {86, 0},
                                                 {96, 48}, SceneBuilder::Hex(0x6A1B9A));
    // The action captures nothing, so it depends on no object of the lobby staying alive until the
    // click.
    ClickAction::Attach(button, [] { engine::SceneManager::LoadSceneAsync(kScene); });
}

} // namespace client::lobby
