#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <string>

namespace engine {
class Image;
}

namespace client::rummy {

// A card face on the table: the open pile's cards, the wild joker, a scoreboard row's cards.
// Setting the code sets the picture from the active CardManager; "" leaves it as it is.
class CardFace : public engine::Component {
public:
    const std::string& card() const { return card_; }
    void card(const std::string& code);

protected:
    virtual engine::Image* picture() const = 0;

private:
    std::string card_;
};

// A card of the open pile.
class DeckCard : public CardFace {
public:
    engine::Ref<engine::Image> cardImage;

protected:
    engine::Image* picture() const override { return cardImage.get(); }
};

// The wild joker of the game.
class JokerCardItem : public CardFace {
public:
    engine::Ref<engine::Image> jokerCardImgae;

protected:
    engine::Image* picture() const override { return jokerCardImgae.get(); }
};

// A card of a player's groups on the scoreboard.
class ScoreboardCardItem : public CardFace {
public:
    engine::Ref<engine::Image> cardImage;

protected:
    engine::Image* picture() const override { return cardImage.get(); }
};

} // namespace client::rummy
