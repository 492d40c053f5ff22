#include "client/scenes/gameplay/GameplayPlaceholderScene.h"

#include "client/lobby/LobbyManager.h"
#include "client/scenes/Overlays.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/lobby/LobbyScene.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/signin/ServerLogout.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace client {

void GameplayPlaceholderScene::Build() {
    using B = SceneBuilder;
    using P = Palette;
    AudioPlayer::Build();
    // This comes before the first GetString below, so the language manager exists when the
    // captions are read.
    Localization::Ensure();
    engine::GameObject* canvas = B::Canvas("Canvas");
    canvas->AddComponent<ServerLogout>();
    B::Background(canvas, P::kFelt);
    engine::GameObject* card = B::Panel(canvas, "Table", {0, 0}, {720, 380});
    B::Background(card, P::kPaper);
    B::Label(card, "Title", Localization::GetString("gameplay_title"),
             {.fontSize = 40, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 130},
             {660, 60});
    // The caption is already in the current language; attaching the key ties the label to that
    // text entry as well.
    LocalizedText::Attach(card->FindChild("Title"), "gameplay_title");
    // The room's name is read once, while the scene is built, so the lobby must set it before
    // loading this scene. It is a name and not a caption, so no key is attached.
    B::Label(card, "RoomName", LobbyManager::roomName,
             {.fontSize = 34, .colour = P::kInk, .fontStyle = engine::FontStyle::Bold}, {0, 50},
             {660, 56});
    B::Label(card, "Note", Localization::GetString("gameplay_note"),
             {.fontSize = 22, .colour = B::Hex(0x6B6B6B)}, {0, -30}, {660, 70});
    LocalizedText::Attach(card->FindChild("Note"), "gameplay_note");
    engine::Button* back = B::Button(card, "BackButton", Localization::GetString("gameplay_back"),
                                     {0, -125}, {320, 60}, P::kGreen);
    LocalizedText::Attach(back->gameObject(), "gameplay_back");
    ClickAction::Attach(back, [] { engine::SceneManager::LoadScene(lobby::LobbyScene::kName); });
    Overlays::Build();
}

} // namespace client
