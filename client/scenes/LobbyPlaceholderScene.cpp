/*
 * Builds a simple lobby screen and carries out its sign-out. Build prepares sound and texts, lays
 * out a panel with the player's name, avatar and balance from MyInfo, then adds the connection
 * display and the overlays. SignOut ends the social login and the session first, then leaves the
 * zone, disconnects and loads the login scene, each of these last steps started from the callback
 * of the one before.
 */
#include "client/scenes/LobbyPlaceholderScene.h"

#include "client/scenes/Overlays.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/scenes/login/LoginScene.h"
#include "client/services/AudioPlayer.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/services/Screenshot.h"
#include "client/session/ConnectionRetry.h"
#include "client/session/MyInfo.h"
#include "client/session/NetworkStrengthIndicator.h"
#include "client/session/SFS.h"
#include "client/session/SessionLogout.h"
#include "client/signin/ServerLogout.h"
#include "client/ui/ClickAction.h"
#include "engine/core/SceneManager.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"

namespace client {

namespace {

// The signal bars (level 0, the best, shows four), the retry pop-up shown when the game server
// goes away (its message says what happened) and the line shown while a retry is under way.
// The indicator is configured while its object is inactive, so it starts with its levels in
// place.
void BuildConnectionHealth(engine::GameObject* canvas) {
    using B = SceneBuilder;
    using P = Palette;
    // The bars are laid out for this size: 14 wide with centres 20 apart from -30 to 30, they span
    // -37 to 37 of the panel's -45 to 45.
    engine::GameObject* signal = B::Panel(canvas, "Signal", {570, 312}, {90, 44});
    signal->SetActive(false);
    // One child per level, all in the same place: level 0 gets four bars, level 1 three, down to a
    // single bar for level 3.
    for (int level = 0; level < 4; ++level) {
        engine::GameObject* bars =
            B::Panel(signal, "Level" + std::to_string(level), {0, 0}, {90, 44});
        // Bars of rising height standing on the indicator's bottom edge.
        for (int bar = 0; bar < 4 - level; ++bar) {
            // Heights run 11, 22, 33, 44, and the last fills the panel. Adding half the height to
            // -22 keeps the feet on one line: the 33 high bar is centred at -5.5 and runs from -22
            // to 11.
            const float height = 11.0f * static_cast<float>(bar + 1);
            B::Image(bars, "Bar" + std::to_string(bar), "",
                     {-30.0f + 20.0f * static_cast<float>(bar), -22.0f + height / 2}, {14, height},
                     P::kPaper);
        }
    }
    signal->AddComponent<NetworkStrengthIndicator>()->indicatorsParent = signal;
    signal->SetActive(true);

    // The pop-up covers the screen, so nothing of the lobby can be pressed while it is open;
    // its box and controls sit in the middle.
    engine::GameObject* popup = B::Shade(canvas, "RetryPopup", 0.5f);
    // Hidden from the start; ConnectionRetry receives the object below and works it from there.
    popup->SetActive(false);
    B::Image(popup, "Box", "", {0, 0}, {600, 280}, B::Hex(0x1B1B1B, 0.94f));
    engine::Label* message =
        B::Label(popup, "Message", Localization::GetString("retry_lost"),
                 {.fontSize = 28, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold},
                 {0, 55}, {560, 110});
    // While a retry is under way the lobby stays out of reach too.
    engine::GameObject* progress = B::Shade(canvas, "RetryProgress", 0.5f);
    progress->SetActive(false);
    B::Image(progress, "Box", "", {0, 0}, {600, 120}, B::Hex(0x1B1B1B, 0.94f));
    B::Label(progress, "Message", "",
             {.fontSize = 28, .colour = P::kPaper, .fontStyle = engine::FontStyle::Bold}, {0, 0},
             {560, 100});
    // Supplies the words for the label left empty above, which is found by its child name. The
    // pop-up's own message has no such key attached, since ConnectionRetry is handed that label to
    // write to.
    LocalizedText::Attach(progress->FindChild("Message"), "retry_trying");
    // Placed on the canvas so that it stays active while both of its covers are hidden.
    auto* retry = canvas->AddComponent<ConnectionRetry>();
    retry->retryPopup = popup;
    retry->messageText = message;
    retry->retryProgress = progress;
    // Both click handlers test this reference before using it, so a late click on a component that
    // is gone has no effect.
    const engine::Ref<ConnectionRetry> owner(retry);
    ClickAction::Attach(B::Button(popup, "RetryButton", "Retry", {-130, -70}, {220, 60}, P::kGreen),
                        [owner] {
                            if (owner)
                                owner->OnRetryClick();
                        });
    ClickAction::Attach(B::Button(popup, "QuitButton", "Quit", {130, -70}, {220, 60}, P::kRed),
                        [owner] {
                            if (owner)
                                owner->onQuit();
                        });
    LocalizedText::Attach(popup->FindChild("RetryButton"), "retry");
    LocalizedText::Attach(popup->FindChild("QuitButton"), "lobby_quit");
}

} // namespace

// Sends the session's logout before the zone logout is started. A refused zone logout takes the
// same way out as a successful one, so the player is not kept in the lobby by it.
void LobbyPlaceholderScene::SignOut() {
    engine::SocialSDK::LogOut();
    SessionLogout::Send();
    const auto leave = [] {
        // The scene changes in the callback of Disconnect, not right after the call, so the login
        // screen is not loaded before the disconnect has reported back.
        SFS::Disconnect([] { engine::SceneManager::LoadScene(LoginScene::kName); });
    };
    SFS::Logout(leave, [leave](const std::string&) { leave(); });
}

void LobbyPlaceholderScene::Build() {
    using B = SceneBuilder;
    using P = Palette;
    AudioPlayer::Build();
    // Has to come before the GetString calls below, which already need the texts while the screen
    // is being built.
    Localization::Ensure();
    engine::GameObject* canvas = B::Canvas("Canvas");
    canvas->AddComponent<ServerLogout>();
    B::Background(canvas, B::Hex(0x12324A));
    engine::GameObject* panel = B::Panel(canvas, "Panel", {0, 20}, {760, 460});
    B::Background(panel, P::kPaper);
    B::Label(panel, "Title", "Lobby",
             {.fontSize = 60, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 170},
             {700, 80});
    B::Label(panel, "Message", "", {.colour = P::kInk}, {0, 95}, {700, 70});
    B::Image(panel, "Avatar", "avatar_0", {-230, -20}, {110, 110});
    // Left-aligned texts start at the left edge of their box: the name is 460 wide around x 60, so
    // it begins at -170, just right of the avatar, whose edge is at -175.
    constexpr auto kLeft = engine::TextAnchor::MiddleLeft;
    // Falls back to the login name when the player has no display name. The text is read from
    // MyInfo once, here.
    B::Label(panel, "Name", MyInfo::displayName.empty() ? MyInfo::username : MyInfo::displayName,
             {.fontSize = 34,
              .colour = P::kInk,
              .fontStyle = engine::FontStyle::Bold,
              .alignment = kLeft},
             {60, 5}, {460, 50});
    // The amount is formatted into the text at this moment, so unlike the title and message this
    // label has no LocalizedText to refresh it.
    B::Label(panel, "Balance",
             Localization::GetString("lobby_chips", {std::to_string(MyInfo::myBalance)}),
             {.fontSize = 28, .colour = P::kGreen, .alignment = kLeft}, {60, -45}, {460, 44});
    engine::Button* signOut =
        B::Button(panel, "SignOutButton", "Sign out", {0, -170}, {300, 60}, P::kRed);
    ClickAction::Attach(signOut, &SignOut);
    LocalizedText::Attach(signOut->gameObject(), "lobby_logout");
    LocalizedText::Attach(panel->FindChild("Title"), "lobby_title");
    LocalizedText::Attach(panel->FindChild("Message"), "lobby_placeholder");
    // Sits beside the sign-out button without touching it: that one ends at x 150, this one starts
    // at 170 and ends at 350, inside the panel's 380.
    engine::Button* shot =
        B::Button(panel, "ScreenshotButton", "Screenshot", {260, -170}, {180, 60}, P::kGrey);
    ClickAction::Attach(shot, &Screenshot::Take);
    LocalizedText::Attach(shot->gameObject(), "screenshot");
    // Given the canvas rather than the panel, because the retry covers must shade the whole
    // screen.
    BuildConnectionHealth(canvas);
    Overlays::Build();
}

} // namespace client
