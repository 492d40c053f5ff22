#pragma once

#include "cards/Card.h"
#include "cards/GameDeck.h"
#include "cards/SeededRandom.h"
#include "cards/ShuffleSeed.h"

#include <optional>

namespace server::games {

// The cards of one hand: an ordered deck shuffled by Fisher-Yates with the seed's random stream.
// Cards are dealt from the front. Reshuffles (a Rummy pile turned over) keep drawing from the
// same stream, so the whole hand stays reproducible from the revealed seed.
class DealingShoe {
public:
    DealingShoe(Hand ordered, const ShuffleSeed& seed);

    const ShuffleSeed& seed() const { return seed_; }
    // The cards left, next to be dealt first.
    const Hand& cards() const { return cards_; }
    size_t remaining() const { return cards_.size() - next_; }
    // The next card, or nothing when the shoe is empty.
    std::optional<Card> Draw();
    // Replaces what is left by `cards` shuffled with the same stream.
    void Refill(Hand cards);

    // Fisher-Yates from the last position down, j uniform in [0, i].
    static void Shuffle(Hand& cards, SeededRandom& random);

private:
    ShuffleSeed seed_;
    SeededRandom random_;
    Hand cards_;
    size_t next_ = 0;
};

// Recomputes a hand's deck from its revealed seed after checking the seed against the commitment
// published at the start: the deck, or why the check failed.
Result<Hand> VerifyDeal(const Hand& ordered, std::string_view seedHex,
                        std::string_view commitmentHex);

} // namespace server::games
