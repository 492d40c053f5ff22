/*
 * Fills the settings section with three switch rows, a language list and two action buttons. Each
 * switch or list gets a service component on its own object, and that component does the work;
 * this code passes no state between them. The buttons run their actions directly on a click.
 */
#include "client/scenes/lobby/SettingsSection.h"

#include "client/lobby/LobbyManager.h"
#include "client/scenes/lobby/LobbyPieces.h"
#include "client/scenes/lobby/LobbySections.h"
#include "client/services/AudioToggle.h"
#include "client/services/LocalizationDropDown.h"
#include "client/services/Screenshot.h"
#include "client/services/VibrationToggle.h"
#include "client/ui/ClickAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

namespace client::lobby {

namespace {

using B = SceneBuilder;
using L = LobbyPieces;
constexpr float kIconX = -400, kSwitchX = -170;

// The name serves both objects of a row, so "Music" gives an icon object "MusicIcon" and a switch
// "Music". The toggle is returned so the caller can add the component that gives it a meaning.
engine::Toggle* SwitchRow(engine::GameObject* body, const std::string& name,
                          const std::string& icon, const std::string& key, float y) {
    B::Image(body, name + "Icon", "icon_" + icon, {kIconX, y}, {44, 44}, Palette::kInk);
    return L::Switch(body, name, key, {kSwitchX, y}, 380);
}

} // namespace

void SettingsSection::Build(LobbyManager& lobby, MenuManager& menu) {
    engine::GameObject* body = LobbySections::Body(menu, LobbySection::Settings);
    auto* effects = SwitchRow(body, "SoundEffects", "sound", "lobby_sound_effects", 190)
                        ->gameObject()
                        ->AddComponent<AudioToggle>();
    // The effects and music rows use the same component type; only this flag and toggleMusic below
    // tell them apart.
    effects->toggleSFX = true;
    auto* music = SwitchRow(body, "Music", "music", "lobby_music", 124)
                      ->gameObject()
                      ->AddComponent<AudioToggle>();
    music->toggleMusic = true;
    SwitchRow(body, "Vibration", "vibrate", "lobby_vibration", 58)
        ->gameObject()
        ->AddComponent<VibrationToggle>();

    B::Image(body, "LanguageIcon", "icon_info", {kIconX, -14}, {44, 44}, Palette::kInk);
    L::Text(body, "LanguageLabel", "language_label",
            {.fontSize = 20, .colour = Palette::kInk, .alignment = engine::TextAnchor::MiddleLeft},
            {-280, -14}, {160, 40});
    engine::GameObject* language = B::Panel(body, "Language", {-40, -14}, {280, 48});
    // Nothing in this method links the two components except the object they share, so they have
    // to stay on the same one.
    language->AddComponent<engine::Dropdown>();
    language->AddComponent<LocalizationDropDown>();

    ClickAction::Attach(
        L::Button(body, "ScreenshotButton", "screenshot", {-260, -110}, {260, 52}, Palette::kGrey),
        &Screenshot::Take);
    // The click comes long after Build has returned, so the action holds a Ref and checks it
    // instead of keeping the lobby reference itself.
    ClickAction::Attach(
        L::Button(body, "QuitButton", "lobby_quit", {40, -110}, {260, 52}, Palette::kRed),
        [owner = engine::Ref<LobbyManager>(&lobby)] {
            if (owner)
                owner->onQuit();
        });
}

} // namespace client::lobby
