#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/input/EventHandlers.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
} // namespace engine

namespace client::rummy {

class BetPanel;

// A card of the local player's hand: tapped, it tells its hand panel; selected, it stands
// raised; dragged, it follows the pointer over the hand and moves to the card or group it is
// dropped on, or back where it was when nothing takes it. Frame loop only.
class CarditemList : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IDropHandler {
public:
    static constexpr float kRaise = 15;

    int id = 0;
    bool isUp = false;
    engine::Ref<engine::Image> cardImage;
    engine::Ref<engine::Button> cardButton;

    const std::string& card() const { return card_; }
    void card(const std::string& code);

    // The panel's tap notice: the view with this code and id toggles its raised look.
    void OnCardSelected(const std::string& code, int cardId);
    // Raised or not, without a tap (a re-laid-out card keeps its selection).
    void SetRaised(bool raised);

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BetPanel* panel() const;

    std::string card_;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Subscription tap_;
    engine::Subscription selected_;
    // Where the card was when the drag began, to go back to when nothing takes it.
    engine::Ref<engine::GameObject> home_;
    int homeIndex_ = 0;
};

} // namespace client::rummy
