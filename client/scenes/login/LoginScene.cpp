/*
 * Assembles the login scene: one canvas with the title, the two form cards and the language
 * dropdown, then the overlays and the LoginManager. The cards are built before the translation
 * loop, since that finds their captions by path under the canvas. The manager is created before
 * the upgrade prompt, because the prompt's builder stores its button and panel in it.
 */
#include "client/scenes/login/LoginScene.h"

#include "client/scenes/Overlays.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/login/LoginPanel.h"
#include "client/scenes/login/SignUpPanel.h"
#include "client/scenes/login/UpgradePanel.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/services/LocalizationDropDown.h"
#include "client/services/LocalizedText.h"
#include "client/signin/Login.h"
#include "client/signin/LoginManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"

#include <utility>

namespace client {

void LoginScene::Build() {
    using B = SceneBuilder;
    AudioPlayer::Build();
    Localization::Ensure();
    engine::GameObject* canvas = B::Canvas("Canvas");
    B::Background(canvas, Palette::kFelt);
    B::Label(canvas, "Title", "Marigolds",
             {.fontSize = 54, .colour = Palette::kGold, .fontStyle = engine::FontStyle::Bold},
             {0, 310}, {800, 60});
    // The Login is kept because the manager needs its toggle further down.
    Login* login = login::LoginPanel::Build(canvas);
    login::SignUpPanel::Build(canvas);
    // Fixed texts follow the language chosen in the dropdown.
    for (const auto& [path, key] : {std::pair{"Title", "app_name"},
                                    {"LoginPanel/Title", "login_title"},
                                    {"LoginPanel/RememberMeLabel", "login_remember"},
                                    {"LoginPanel/LoginButton", "login_button"},
                                    {"LoginPanel/FacebookButton", "login_facebook"},
                                    {"LoginPanel/Hint", "login_hint"},
                                    {"SignUpPanel/Title", "signup_title"},
                                    {"SignUpPanel/SignUpButton", "signup_button"}})
        LocalizedText::Attach(canvas->FindChild(path), key);
    // The dropdown and the component that drives it must share this object; the builder adds no
    // options itself.
    engine::GameObject* language = B::Panel(canvas, "Language", {520, 310}, {200, 48});
    language->AddComponent<engine::Dropdown>();
    language->AddComponent<LocalizationDropDown>();

    engine::GameObject* overlays = Overlays::Build();
    auto* manager = engine::GameObject::Create("LoginManager")->AddComponent<LoginManager>();
    // Login and LoginManager refer to the same toggle, so both see a single remember-me choice.
    manager->rememberMeToggle = login->rememberMeToggle;
    Overlays::AddBelow(login::UpgradePanel::Build(overlays, manager));
}

} // namespace client
