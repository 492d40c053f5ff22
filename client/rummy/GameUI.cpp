/*
 * Finds the screen's GameUI by searching the parents of an object; a null object gives null.
 */
#include "client/rummy/GameUI.h"

#include "client/rummy/CardParentItemList.h"
#include "client/rummy/CarditemList.h"
#include "engine/core/GameObject.h"

namespace client::rummy {

GameUI* GameUI::Of(const engine::GameObject* object) {
    return object ? object->GetComponentInParent<GameUI>() : nullptr;
}

} // namespace client::rummy
