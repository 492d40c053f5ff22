/*
 * Fills and lays out one row of a past hand. The setters write straight into the row's labels,
 * except the card string, which is only stored until the row becomes active. OnEnable then splits
 * that string with HandDetailCardParts and builds one card image per part, so the cards must be
 * set before the row is activated. The layout is done once: a later change of the string does not
 * rebuild the cards.
 */
#include "client/teenpatti/HandDetailItemList.h"

#include "client/services/Localization.h"
#include "client/teenpatti/CardCode.h"
#include "client/teenpatti/GameManager.h"
#include "client/teenpatti/HandDetailRecord.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <vector>

namespace client {

namespace {

constexpr engine::Color kWon{0.18f, 0.49f, 0.2f, 1.0f};
constexpr engine::Color kLost{0.78f, 0.06f, 0.18f, 1.0f};
constexpr float kCardGap = 4;

} // namespace

void HandDetailItemList::username(const std::string& name) {
    if (usernameText && !name.empty())
        usernameText->text = name;
}

void HandDetailItemList::fold(bool packed) {
    if (statusText)
        statusText->text = packed ? Localization::GetString("hand_packed") : "";
}

void HandDetailItemList::amountPlaced(const std::string& amount) {
    if (totalAmountPlacedText)
        totalAmountPlacedText->text = amount;
}

void HandDetailItemList::isWinner(bool winner) {
    if (totalAmountPlacedText)
        totalAmountPlacedText->color = winner ? kWon : kLost;
}

void HandDetailItemList::OnEnable() {
    // The flag is set only once container and template are both there, so a row enabled too early
    // can still lay out at its next enabling.
    if (laidOut_ || !parent || !cardTemplate)
        return;
    laidOut_ = true;
    const std::vector<std::string> parts = HandDetailCardParts(playerCard_);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        engine::Image* card = cardTemplate.Instantiate(parent.get());
        // Side by side, centred in the container.
        const float pitch = card->gameObject()->rectTransform.sizeDelta.x + kCardGap;
        // Offsets are symmetric around the middle card: with three cards 60 wide the pitch is 64
        // and they stand at -64, 0 and 64.
        card->gameObject()->anchoredPosition(
            {(float(k) - float(parts.size() - 1) / 2.0f) * pitch, 0});
        card->gameObject()->SetActive(true);
        // A hidden card keeps the template's picture, the back; so does a part that fails one of
        // the checks below.
        if (part.empty())
            continue;
        const auto code = CardCode::ParseHand(part);
        GameManager* game = gameManager.get();
        if (!game) {
            engine::Debug::Log("gamemanager null");
            continue;
        }
        if (!code || code->size() != 1)
            continue;
        const auto suit = std::size_t(code->front().suit - 1);
        const auto number = std::size_t(code->front().number - CardCode::kLowestNumber);
        // Suits count from 1 and numbers from kLowestNumber. A value below either start wraps to a
        // huge unsigned index, so these upper bounds reject it too.
        if (suit < game->cardsDeck.size() && number < game->cardsDeck[suit].cardsNumber.size())
            card->sprite = game->cardsDeck[suit].cardsNumber[number];
    }
}

} // namespace client
