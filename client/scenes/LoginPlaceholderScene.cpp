#include "client/scenes/LoginPlaceholderScene.h"

#include "client/scenes/SceneBuilder.h"
#include "engine/ui/Image.h"

namespace client {

void LoginPlaceholderScene::Build() {
    using B = SceneBuilder;
    engine::GameObject* canvas = B::Canvas("Canvas");
    B::Background(canvas, B::Hex(0x12324A));
    engine::GameObject* panel = B::Panel(canvas, "Panel", {0, 40}, {760, 440});
    B::Background(panel, B::Hex(0xF5F0E6));
    B::Label(panel, "Title", "Login", 60, B::Hex(0xC8102E), {0, 165}, {700, 80},
             engine::FontStyle::Bold);
    B::Label(panel, "Message",
             "The sign-in screen of <color=#D9520B><b>Marigolds</b></color> is not built yet.\n"
             "This placeholder stands in for it.",
             24, B::Hex(0x2B2B2B), {0, 95}, {700, 70});
    const char* hand[] = {"card_14_1", "card_13_2", "card_12_4"};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x -120, 0 and 120; with cards 105 wide that leaves 15 between them
        // before they are turned.
        engine::Image* card =
            B::Image(panel, "Card", hand[i], {-120.0f + 120 * i, -60}, {105, 147});
        // Fans the hand around its middle card: the angles are 8, 0 and -8 degrees.
        card->gameObject()->localEulerAngles.z = 8.0f - 8.0f * i;
    }
    const char* chips[] = {"chip_10", "chip_100", "chip_1000"};
    // Stacks the chips downwards at y -10, -72 and -134; each is 58 high, so 4 remains between
    // neighbours.
    for (int i = 0; i < 3; ++i)
        B::Image(panel, "Chip", chips[i], {250, -10.0f - 62 * i}, {58, 58});
    B::Image(panel, "Avatar", "avatar_0", {-265, -60}, {90, 90});
}

} // namespace client
