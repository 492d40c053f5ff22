/*
 * Turns taps and drags on a hand card into calls on the BetPanel above it. A tap goes to the
 * panel, and the raised look changes only when the panel's OnCardSelected event comes back. A drag
 * lifts the card out of its group into cardDummyParent; the card or group under the pointer may
 * adopt it in OnDrop, and OnEndDrag then reads the card's parent to tell whether that happened.
 * OnEndDrag therefore relies on running after OnDrop.
 */
#include "client/rummy/CarditemList.h"

#include "client/rummy/BetPanel.h"
#include "client/rummy/CardManager.h"
#include "client/rummy/GameUI.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace client::rummy {

namespace {

constexpr float kDragAlpha = 0.6f;

} // namespace

BetPanel* CarditemList::panel() const {
    return gameObject()->GetComponentInParent<BetPanel>();
}

void CarditemList::card(const std::string& code) {
    card_ = code;
    if (cardImage)
        cardImage->sprite = CardManager::PictureOf(code);
}

void CarditemList::OnEnable() {
    canvasGroup_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    BetPanel* owner = panel();
    if (!owner)
        return;
    if (cardButton)
        tap_ = cardButton->onClick.Subscribe([this] {
            // Looked up again at each tap, so the card always reports to the panel it sits under
            // at that moment.
            if (BetPanel* p = panel())
                p->CardClick(*this);
        });
    selected_ = owner->OnCardSelected.Subscribe(
        [this](const std::string& code, int cardId) { OnCardSelected(code, cardId); });
}

void CarditemList::OnDisable() {
    tap_ = {};
    selected_ = {};
}

void CarditemList::OnCardSelected(const std::string& code, int cardId) {
    // The event reaches every subscribed card of the panel; code and id must both match, so a
    // second card with the same code stays as it is.
    if (code != card_ || cardId != id)
        return;
    SetRaised(!isUp);
}

void CarditemList::SetRaised(bool raised) {
    if (cardImage)
        cardImage->gameObject()->anchoredPosition({0, raised ? kRaise : 0});
    isUp = raised;
}

void CarditemList::OnBeginDrag(engine::PointerEventData&) {
    GameUI* ui = GameUI::Of(gameObject());
    if (!ui || !ui->cardDummyParent)
        return;
    // Parent and index are noted before the move below, which changes both.
    home_ = engine::Ref<engine::GameObject>(gameObject()->parent());
    homeIndex_ = gameObject()->GetSiblingIndex();
    gameObject()->SetParent(ui->cardDummyParent.get(), true);
    if (canvasGroup_) {
        canvasGroup_->alpha = kDragAlpha;
        // The dragged card lies under the pointer and would otherwise catch the drop itself
        // instead of the card or group beneath it.
        canvasGroup_->blocksRaycasts = false;
    }
}

void CarditemList::OnDrag(engine::PointerEventData& data) {
    GameUI* ui = GameUI::Of(gameObject());
    // Without a started drag the card is still in its group and must not be moved out of its
    // layout.
    if (!ui || !ui->cardDummyParent || gameObject()->parent() != ui->cardDummyParent.get())
        return;
    // Pointer movement is in pixels: at scale factor 2, 10 pixels right and 10 down move the card
    // 5 units right and 5 down. A missing canvas or a factor of 0 counts as 1, which also avoids
    // dividing by zero.
    const float scale = ui->canvas && ui->canvas->scaleFactor > 0 ? ui->canvas->scaleFactor : 1;
    const engine::Vector2 at = gameObject()->anchoredPosition();
    // Screen pixels grow downwards, canvas units upwards.
    gameObject()->anchoredPosition({at.x + data.delta.x / scale, at.y - data.delta.y / scale});
}

void CarditemList::OnEndDrag(engine::PointerEventData&) {
    if (canvasGroup_) {
        canvasGroup_->alpha = 1;
        canvasGroup_->blocksRaycasts = true;
    }
    GameUI* ui = GameUI::Of(gameObject());
    // Still under cardDummyParent means no OnDrop took the card.
    const bool loose =
        ui && ui->cardDummyParent && gameObject()->parent() == ui->cardDummyParent.get();
    if (loose && home_) {
        // Released where no card or group takes it: a card never leaves the hand's groups.
        gameObject()->SetParent(home_.get(), false);
        // The index goes in after the parent, since it counts among the new siblings.
        gameObject()->SetSiblingIndex(homeIndex_);
    } else if (loose) {
        // The group was destroyed during the drag, for instance by a regrouping that found it
        // empty, so the panel finds the card a place.
        if (BetPanel* p = panel())
            p->AdoptLoose(*this);
    }
    home_ = {};
    // Told last, when the card has its final parent, because the panel removes empty groups and
    // asks for a new verdict from the groups as they stand.
    if (BetPanel* p = panel())
        p->HandRearranged();
}

void CarditemList::OnDrop(engine::PointerEventData& data) {
    engine::GameObject* dragged = data.pointerDrag.get();
    auto* view = dragged ? dragged->GetComponent<CarditemList>() : nullptr;
    engine::GameObject* group = gameObject()->parent();
    if (!view || view == this || !group)
        return;
    engine::Debug::Log(dragged->name);
    engine::Debug::Log(gameObject()->name);
    // Read before the dragged card joins, so that it takes the place this card held.
    const int index = gameObject()->GetSiblingIndex();
    dragged->SetParent(group, false);
    dragged->SetSiblingIndex(index);
    dragged->localScale = {1, 1, 1};
    dragged->localPosition = {0, 0, 0};
}

} // namespace client::rummy
