/*
 * Builds a fixed canvas of mixed widgets, the same on every call. One loop walks the grid and
 * picks the widget from the index modulo 50, so each run of 50 holds the same mix of kinds and ten
 * runs fill the canvas. Changing a bound in the chain shifts the counts stated below.
 */
#include "FiveHundredWidgets.h"

#include "client/scenes/SceneBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace bench {

using client::SceneBuilder;

// 500 widgets in a 25 x 20 grid: 200 labels (some with rich text), 100 pictures (20 of them
// radially filled), 50 buttons, 50 toggles, 40 sliders, 30 input fields and 30 dropdowns.
void BuildFiveHundredWidgets() {
    engine::GameObject* canvas = SceneBuilder::Canvas("Canvas");
    SceneBuilder::Background(canvas, SceneBuilder::Hex(0x0B3D2E));
    for (int i = 0; i < 500; ++i) {
        // Cell centres on a 1280 x 720 area around the origin: i = 0 lands at (-614.4, 342), i =
        // 499 at (614.4, -342). Cells are 51.2 x 36, so the 48 x 32 widgets never touch.
        const float x = -640 + 25.6f + (i % 25) * 51.2f, y = 360 - 18 - (i / 25) * 36.0f;
        const engine::Vector2 at{x, y}, size{48, 32};
        const int kind = i % 50;
        if (kind < 20) {
            SceneBuilder::Label(canvas, "Label",
                                i % 4 ? "P " + std::to_string(i) : "<color=#ffcc00>9</color>k",
                                {.fontSize = 14}, at, size);
        } else if (kind < 30) {
            auto* image =
                SceneBuilder::Image(canvas, "Image", i % 3 ? "card_14_2" : "chip_100", at, size);
            // Kinds 20 and 21 only: two in each 50, twenty in all.
            if (kind < 22) {
                image->type = engine::Image::Type::Filled;
                image->fillAmount(0.7f);
            }
        } else if (kind < 35) {
            SceneBuilder::Panel(canvas, "Button", at, size)->AddComponent<engine::Button>();
        } else if (kind < 40) {
            // Odd indices start switched on.
            SceneBuilder::Panel(canvas, "Toggle", at, size)
                ->AddComponent<engine::Toggle>()
                ->isOn(i % 2);
        } else if (kind < 44) {
            SceneBuilder::Panel(canvas, "Slider", at, size)
                ->AddComponent<engine::Slider>()
                ->value(0.5f);
        } else if (kind < 47) {
            SceneBuilder::Panel(canvas, "Field", at, size)
                ->AddComponent<engine::InputField>()
                ->text("abc");
        } else {
            SceneBuilder::Panel(canvas, "Dropdown", at, size)
                ->AddComponent<engine::Dropdown>()
                ->AddOptions({"A", "B"});
        }
    }
}

} // namespace bench
