#pragma once

#include "ImGuiRenderer.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <vector>

namespace engine {
class Dropdown;
class InputField;
} // namespace engine

namespace app {

/// Draws the loaded scenes' UI: every active object under a canvas, in the engine's drawing
/// order (canvas sorting order, then hierarchy), with its image, label and widget looks, group
/// alpha and scroll clipping. Open dropdown lists are drawn last, over everything, and take
/// the next click (those below an open pop-up are not shown). A focused text field shows its
/// selection and a blinking caret. Frame loop only.
class SceneRenderer {
public:
    /// Collects what the loaded scenes show now; true when it looks different from the frame
    /// collected before (so there is something new to draw). `time` drives the caret's blink.
    bool Prepare(double time);
    /// Draws what Prepare collected (between the renderer's BeginFrame and EndFrame).
    void Draw(ImGuiRenderer& renderer, double time);
    /// A click at a screen point while a dropdown list is open: picks the option under it, or
    /// closes the list. Returns true when the click was taken.
    bool ClickOverlay(engine::Vector2 point);
    /// The number of objects drawn in the last frame.
    int drawnCount() const { return static_cast<int>(items_.size()); }

private:
    void DrawItem(ImGuiRenderer& renderer, const engine::DrawItem& item, double time,
                  bool takesInput);
    // The frame, text, selection and caret of a text field.
    void DrawField(ImGuiRenderer& renderer, const engine::InputField& field, const UiRect& r,
                   float s, float alpha, double time);
    void DrawOpenList(ImGuiRenderer& renderer);

    std::vector<engine::DrawItem> items_;
    std::uint64_t signature_ = 0;
    struct OpenList {
        engine::Ref<engine::Dropdown> dropdown;
        engine::Rect field;
        float scale = 1;
        float alpha = 1;
    };
    std::vector<OpenList> openLists_;
    struct Option {
        engine::Ref<engine::Dropdown> dropdown;
        engine::Rect rect;
        int index = 0;
    };
    std::vector<Option> options_;
};

} // namespace app
