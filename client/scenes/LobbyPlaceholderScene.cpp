#include "client/scenes/LobbyPlaceholderScene.h"

#include "client/scenes/LoginScene.h"
#include "client/scenes/SceneBuilder.h"
#include "client/services/LocalizedText.h"
#include "client/services/Screenshot.h"
#include "client/session/MyInfo.h"
#include "client/session/SFS.h"
#include "engine/core/SceneManager.h"
#include "engine/social/SocialSDK.h"
#include "engine/ui/Button.h"

namespace client {

void LobbyPlaceholderScene::SignOut() {
    engine::SocialSDK::LogOut();
    const auto leave = [] {
        SFS::Disconnect([] { engine::SceneManager::LoadScene(LoginScene::kName); });
    };
    SFS::Logout(leave, [leave](const std::string&) { leave(); });
}

void LobbyPlaceholderScene::Build() {
    using B = SceneBuilder;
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
}

} // namespace client
