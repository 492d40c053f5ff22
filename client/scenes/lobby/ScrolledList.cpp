/*
 * Makes a coloured viewport that scrolls and culls, with a "Rows" child as its content, and
 * returns that child so the caller can fill it.
 */
#include "client/scenes/lobby/ScrolledList.h"

#include "client/scenes/SceneBuilder.h"
#include "client/ui/CulledListView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace client::lobby {

engine::GameObject* ScrolledList::Build(engine::GameObject* parent, const std::string& name,
                                        engine::Vector2 position, engine::Vector2 size, float pitch,
                                        engine::Color colour) {
    engine::GameObject* viewport = SceneBuilder::Panel(parent, name, position, size);
    viewport->AddComponent<engine::Image>()->color = colour;
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    // Scrolling and culling take the same pitch, which must match the spacing of the caller's
    // rows, or culling would misjudge which are in view.
    scroll->scrollSensitivity = pitch;
    viewport->AddComponent<CulledListView>()->rowPitch = pitch;
    engine::GameObject* content = engine::GameObject::Create("Rows", viewport);
    content->rectTransform.Stretch();
    scroll->content = content;
    return content;
}

} // namespace client::lobby
