/*
 * Builds the opening scene in one pass: the picture and texts on one canvas, SplashScreen on a
 * root object of its own, and the shared overlays on a second canvas.
 */
#include "client/scenes/SplashScene.h"

#include "client/scenes/Overlays.h"
#include "client/scenes/Palette.h"
#include "client/scenes/SceneBuilder.h"
#include "client/services/Localization.h"
#include "client/services/LocalizedText.h"
#include "client/signin/SplashScreen.h"

namespace client {

void SplashScene::Build() {
    using B = SceneBuilder;
    engine::GameObject* canvas = B::Canvas("Canvas");
    B::Background(canvas, Palette::kFelt);
    B::Image(canvas, "Logo", "logo", {0, 70}, {260, 260});
    B::Label(canvas, "Title", "Marigolds",
             {.fontSize = 72, .colour = Palette::kGold, .fontStyle = engine::FontStyle::Bold},
             {0, -110}, {800, 90});
    B::Label(canvas, "Tagline", "Teen Patti \u00B7 Rummy \u00B7 Clubs",
             {.fontSize = 26, .colour = B::Hex(0xE8E0C8)}, {0, -175}, {800, 40});
    engine::GameObject::Create("SplashScreen")->AddComponent<SplashScreen>();
    // The language manager lives from here on, across every scene.
    Localization::Ensure();
    // The labels are found by the names given above, so renaming one means changing it here too.
    // The literal texts serve until the localized ones are attached.
    LocalizedText::Attach(canvas->FindChild("Title"), "app_name");
    LocalizedText::Attach(canvas->FindChild("Tagline"), "splash_tagline");
    Overlays::Build();
}

} // namespace client
