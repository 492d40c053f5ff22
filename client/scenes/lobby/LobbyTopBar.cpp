/*
 * Lays out the top bar and hands its changing parts to the LobbyManager. The name and balance
 * labels start empty and are stored in the manager's fields, while the avatar is picked here from
 * the name in MyInfo. That name must therefore be known before Build runs. The navigation buttons
 * open menu sections, sign-out calls the manager, and the bar is returned so that the caller can
 * add more to it.
 */
#include "client/scenes/lobby/LobbyTopBar.h"

#include "client/lobby/LobbyManager.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/scenes/lobby/RummyEntry.h"
#include "client/session/MyInfo.h"
#include "client/ui/ClickAction.h"
#include "client/ui/MenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
// As many as the app draws (app/client/assets, AvatarArt).
constexpr unsigned kAvatars = 8;

} // namespace

int LobbyTopBar::AvatarOf(const std::string& username) {
    // A fixed sum, not std::hash: the picture must not change between runs.
    unsigned sum = 0;
    // The cast to unsigned char keeps bytes above 127, as in UTF-8 names, from counting as
    // negative on platforms where char is signed. Overflow of the unsigned sum simply wraps.
    for (unsigned char c : username)
        sum = sum * 31 + c;
    // The result is 0 to 7. For "ab" the sum is 97 * 31 + 98 = 3105, and 3105 % 8 gives 1, so the
    // picture is "avatar_1"; an empty name gives 0. Changing kAvatars or the factor gives many
    // players a different picture.
    return static_cast<int>(sum % kAvatars);
}

engine::GameObject* LobbyTopBar::Build(engine::GameObject* canvas, LobbyManager& lobby,
                                       MenuManager& menu) {
    engine::GameObject* bar = B::Panel(canvas, "TopBar", {0, 308}, {1248, 72});
    B::Background(bar, L::kBar);
    B::Image(bar, "Avatar", "avatar_" + std::to_string(AvatarOf(MyInfo::username)), {-580, 0},
             {56, 56});
    lobby.playerNameText = L::Value(bar, "PlayerName",
                                    {.fontSize = 24,
                                     .colour = Palette::kPaper,
                                     .fontStyle = engine::FontStyle::Bold,
                                     .alignment = kLeft},
                                    {-420, 12}, {240, 30});
    B::Image(bar, "Chip", "chip_100", {-540, -14}, {22, 22});
    lobby.playerBalanceText = {L::Value(bar, "PlayerBalance",
                                        {.fontSize = 20,
                                         .colour = Palette::kGold,
                                         .fontStyle = engine::FontStyle::Bold,
                                         .alignment = kLeft},
                                        {-410, -14}, {220, 26})};
    B::Image(bar, "Logo", "logo", {-190, 0}, {52, 52});
    L::Text(bar, "AppName", "app_name",
            {.fontSize = 32,
             .colour = Palette::kGold,
             .fontStyle = engine::FontStyle::Bold,
             .alignment = kLeft},
            {-65, 0}, {190, 48});
    RummyEntry::Build(bar);
    // The three buttons on the right span 138 to 278, 282 to 422 and 426 to 554. The space from
    // there to the bar's edge at 624 takes the connection display, which LobbyScene places at 584.
    LobbySections::OpenWith(
        L::Button(bar, "HowToPlayButton", "lobby_how_to_play", {208, 0}, {140, 48}, L::kBlue), menu,
        LobbySection::HowToPlay);
    LobbySections::OpenWith(
        L::Button(bar, "SettingsButton", "lobby_settings", {352, 0}, {140, 48}, Palette::kGrey),
        menu, LobbySection::Settings);
    ClickAction::Attach(
        L::Button(bar, "SignOutButton", "lobby_logout", {490, 0}, {128, 48}, Palette::kRed),
        [owner = engine::Ref<LobbyManager>(&lobby)] {
            if (owner)
                owner->Logout();
        });
    return bar;
}

} // namespace client::lobby
