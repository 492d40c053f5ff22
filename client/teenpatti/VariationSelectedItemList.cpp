/*
 * Hands itself to GameManager when its button is clicked while enabled; without a manager the
 * click does nothing.
 */
#include "client/teenpatti/VariationSelectedItemList.h"

#include "client/teenpatti/GameManager.h"
#include "engine/ui/Button.h"

namespace client {

void VariationSelectedItemList::OnEnable() {
    if (button)
        click_ = button->onClick.Subscribe([this] {
            if (gameManager)
                gameManager->OnVariationSelection(*this);
        });
}

void VariationSelectedItemList::OnDisable() {
    click_ = {};
}

} // namespace client
