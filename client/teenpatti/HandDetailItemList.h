#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine

namespace client {

class GameManager;

/// One player's row of a past hand in the hand history: his name, his cards (face up where this
/// player may see them, face down where the server kept them hidden), what he put in (green
/// for a winner, red for the others) and "Packed" when he packed. The cards are laid out when
/// the row becomes active. Frame loop only.
class HandDetailItemList : public engine::Component {
public:
    engine::Ref<engine::Label> usernameText;
    engine::Ref<engine::Label> totalAmountPlacedText;
    engine::Ref<engine::Label> statusText;
    /// One card of the row; its picture is the back until a card is known.
    engine::Template<engine::Image> cardTemplate;
    /// The row's card container.
    engine::Ref<engine::GameObject> parent;
    /// The view's controller, for the card pictures.
    engine::Ref<GameManager> gameManager;

    void username(const std::string& name);
    /// A hand string of the history: a part per card, "" for a hidden one.
    void playerCard(const std::string& cards) { playerCard_ = cards; }
    void fold(bool packed);
    void isSeen(bool seen) { isSeen_ = seen; }
    void amountPlaced(const std::string& amount);
    void isWinner(bool winner);

    const std::string& playerCard() const { return playerCard_; }
    bool isSeen() const { return isSeen_; }

protected:
    void OnEnable() override;

private:
    std::string playerCard_;
    bool isSeen_ = false;
    bool laidOut_ = false;
};

} // namespace client
