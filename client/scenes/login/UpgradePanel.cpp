/*
 * Builds the upgrade prompt as a box on a half-dark shade, stores the shade and the download
 * button in the LoginManager, and returns the shade, hidden, for the caller to place among the
 * overlays.
 */
#include "client/scenes/login/UpgradePanel.h"

#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/services/LocalizedText.h"
#include "client/signin/LoginManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace client::login {

engine::GameObject* UpgradePanel::Build(engine::GameObject* overlays, LoginManager* manager) {
    using B = SceneBuilder;
    using P = Palette;
    engine::GameObject* panel = B::Shade(overlays, "UpgradeGame", 0.5f);
    engine::GameObject* box = B::Panel(panel, "Box", {0, 0}, {660, 320});
    B::Background(box, P::kPaper);
    B::Label(box, "Title", "Update available",
             {.fontSize = 34, .colour = P::kRed, .fontStyle = engine::FontStyle::Bold}, {0, 110},
             {600, 50});
    B::Label(box, "Message",
             "This version of Marigolds is out of date.\nDownload the new one to keep playing.",
             {.colour = P::kInk}, {0, 25}, {600, 90});
    manager->downloadButton =
        B::Button(box, "DownloadButton", "Download", {-120, -100}, {220, 56}, P::kGreen);
    // The button sits in the box but is given the whole shade to close, so the dimming goes away
    // with the box.
    B::CloseButton(box, panel, "Later", {120, -100});
    // The paths are object names, not captions: the button captioned "Later" is looked up as
    // "Close".
    for (const auto& [path, key] : {std::pair{"Title", "upgrade_title"},
                                    {"Message", "upgrade_message"},
                                    {"DownloadButton", "upgrade_button"},
                                    {"Close", "upgrade_later"}})
        LocalizedText::Attach(box->FindChild(path), key);
    manager->upgradeGame = panel;
    panel->SetActive(false);
    return panel;
}

} // namespace client::login
