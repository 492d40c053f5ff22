/*
 * Shuffles a deck from a seed, deals it by moving an index, and repeats the shuffle to check a
 * revealed seed.
 */
#include "cards/DealingShoe.h"

#include <utility>

namespace server::games {

DealingShoe::DealingShoe(Hand ordered, const ShuffleSeed& seed)
    : seed_(seed), random_(seed), cards_(std::move(ordered)) {
    Shuffle(cards_, random_);
}

std::optional<Card> DealingShoe::Draw() {
    if (next_ >= cards_.size())
        return std::nullopt;
    return cards_[next_++];
}

void DealingShoe::Refill(Hand cards) {
    // random_ is not reseeded, so the new order depends on every number drawn before.
    cards_ = std::move(cards);
    next_ = 0;
    Shuffle(cards_, random_);
}

void DealingShoe::Shuffle(Hand& cards, SeededRandom& random) {
    // With 52 cards the first swap puts one of all 52 at index 51, which later steps leave alone.
    for (size_t i = cards.size(); i > 1; --i) {
        size_t j = random.Below(static_cast<std::uint32_t>(i));
        std::swap(cards[i - 1], cards[j]);
    }
}

Result<Hand> VerifyDeal(const Hand& ordered, std::string_view seedHex,
                        std::string_view commitmentHex) {
    auto seed = ShuffleSeed::FromHex(seedHex);
    if (!seed)
        return Result<Hand>::Fail(seed.error());
    if (seed->Commitment() != commitmentHex)
        return Result<Hand>::Fail("the seed does not match the published commitment");
    return DealingShoe(ordered, *seed).cards();
}

} // namespace server::games
