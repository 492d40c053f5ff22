#include "client/scenes/LobbyPlaceholderScene.h"

#include "client/scenes/LoginScene.h"
#include "client/scenes/SceneBuilder.h"
#include "client/services/AudioPlayer.h"
#include "client/services/LocalizedText.h"
#include "client/services/Screenshot.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/MyInfo.h"
#include "client/session/NetworkStrengthIndicator.h"
#include "client/session/SFS.h"
#include "engine/core/SceneManager.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"

namespace client {

namespace {

// The signal bars (level 0, the best, shows four) and the retry pop-up shown when the game
// server goes away. The indicator is configured while its object is inactive, so it starts with
// its levels in place.
void BuildConnectionHealth(engine::GameObject* canvas) {
    using B = SceneBuilder;
    engine::GameObject* signal = B::Panel(canvas, "Signal", {580, 320}, {90, 44});
    signal->SetActive(false);
    for (int level = 0; level < 4; ++level) {
        engine::GameObject* bars =
            B::Panel(signal, "Level" + std::to_string(level), {0, 0}, {90, 44});
        for (int bar = 0; bar < 4 - level; ++bar)
            B::Image(bars, "Bar" + std::to_string(bar), "",
                     {-30.0f + 20.0f * bar, -14.0f + 7.0f * bar}, {14, 14.0f + 14.0f * bar},
                     B::Hex(0xF5F0E6));
    }
    signal->AddComponent<NetworkStrengthIndicator>()->indicatorsParent = signal;
    signal->SetActive(true);

    engine::GameObject* popup = B::Panel(canvas, "RetryPopup", {0, 0}, {600, 280});
    popup->SetActive(false);
    B::Background(popup, B::Hex(0x1B1B1B, 0.94f));
    B::Label(popup, "Message", "Connection lost", 34, B::Hex(0xF5F0E6), {0, 60}, {560, 80},
             engine::FontStyle::Bold);
    auto* retry = canvas->AddComponent<ConnectionRetry>();
    retry->retryPopup = popup;
    const engine::Ref<ConnectionRetry> owner(retry);
    engine::Button* again =
        B::Button(popup, "RetryButton", "Retry", {-130, -70}, {220, 60}, B::Hex(0x2E7D32));
    auto* onRetry = again->gameObject()->AddComponent<ClickAction>();
    onRetry->button = again;
    onRetry->action = [owner] {
        if (owner)
            owner->OnRetryClick();
    };
    engine::Button* quit =
        B::Button(popup, "QuitButton", "Quit", {130, -70}, {220, 60}, B::Hex(0xC8102E));
    auto* onQuit = quit->gameObject()->AddComponent<ClickAction>();
    onQuit->button = quit;
    onQuit->action = [owner] {
        if (owner)
            owner->onQuit();
    };
}

} // namespace

void LobbyPlaceholderScene::SignOut() {
    engine::SocialSDK::LogOut();
    const auto leave = [] {
        SFS::Disconnect([] { engine::SceneManager::LoadScene(LoginScene::kName); });
    };
    SFS::Logout(leave, [leave](const std::string&) { leave(); });
}

void LobbyPlaceholderScene::Build() {
    using B = SceneBuilder;
    AudioPlayer::Build();
    engine::GameObject* canvas = B::Canvas("Canvas");
    B::Background(canvas, B::Hex(0x12324A));
    engine::GameObject* panel = B::Panel(canvas, "Panel", {0, 20}, {760, 460});
    B::Background(panel, B::Hex(0xF5F0E6));
    B::Label(panel, "Title", "Lobby", 60, B::Hex(0xC8102E), {0, 170}, {700, 80},
             engine::FontStyle::Bold);
    B::Label(panel, "Message",
             "The lobby of <color=#D9520B><b>Marigolds</b></color> is not built yet.\n"
             "This placeholder stands in for it.",
             24, B::Hex(0x2B2B2B), {0, 95}, {700, 70});
    B::Image(panel, "Avatar", "avatar_0", {-230, -20}, {110, 110});
    B::Label(panel, "Name", MyInfo::username, 34, B::Hex(0x2B2B2B), {60, 5}, {460, 50},
             engine::FontStyle::Bold)
        ->alignment = engine::TextAnchor::MiddleLeft;
    B::Label(panel, "Balance", "Chips: " + std::to_string(MyInfo::myBalance), 28, B::Hex(0x2E7D32),
             {60, -45}, {460, 44})
        ->alignment = engine::TextAnchor::MiddleLeft;
    engine::Button* signOut =
        B::Button(panel, "SignOutButton", "Sign out", {0, -170}, {300, 60}, B::Hex(0xC8102E));
    auto* action = signOut->gameObject()->AddComponent<ClickAction>();
    action->button = signOut;
    action->action = &SignOut;
    LocalizedText::Attach(signOut->gameObject(), "lobby_logout");
    LocalizedText::Attach(panel->FindChild("Title"), "lobby_title");
    engine::Button* shot = B::Button(panel, "ScreenshotButton", "Screenshot", {260, -170},
                                     {180, 60}, B::Hex(0x5A5A5A));
    auto* take = shot->gameObject()->AddComponent<ClickAction>();
    take->button = shot;
    take->action = &Screenshot::Take;
    LocalizedText::Attach(shot->gameObject(), "screenshot");
    BuildConnectionHealth(canvas);
}

} // namespace client
