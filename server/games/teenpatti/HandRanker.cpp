#include "teenpatti/HandRanker.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <mutex>
#include <vector>

namespace server::games {

namespace {

std::uint32_t Pack(HandCategory category, int a, int b, int c) {
    return std::uint32_t(category) << 12 | std::uint32_t(a) << 8 | std::uint32_t(b) << 4 |
           std::uint32_t(c);
}

HandValue NaturalValue(RunOrder runOrder, Card x, Card y, Card z) {
    std::array<int, 3> r = {x.number, y.number, z.number};
    std::sort(r.begin(), r.end(), std::greater<>());
    const bool flush = x.suit == y.suit && y.suit == z.suit;

    if (r[0] == r[2])
        return {Pack(HandCategory::Trail, r[0], 0, 0), HandCategory::Trail};

    // Runs are ranked by their top card, with the two ace runs above K-Q-J.
    int run = 0;
    const int aceKingQueen = runOrder == RunOrder::AceKingQueenFirst ? 15 : 14;
    const int aceTwoThree = runOrder == RunOrder::AceKingQueenFirst ? 14 : 15;
    if (r[0] - 1 == r[1] && r[1] - 1 == r[2])
        run = r[0] == Card::kAce ? aceKingQueen : r[0];
    else if (r[0] == Card::kAce && r[1] == 3 && r[2] == 2)
        run = aceTwoThree;
    if (run != 0) {
        auto category = flush ? HandCategory::PureSequence : HandCategory::Sequence;
        return {Pack(category, run, 0, 0), category};
    }
    if (flush)
        return {Pack(HandCategory::Colour, r[0], r[1], r[2]), HandCategory::Colour};
    if (r[0] == r[1] || r[1] == r[2]) {
        int pair = r[1];
        int kicker = r[0] == r[1] ? r[2] : r[0];
        return {Pack(HandCategory::Pair, pair, kicker, 0), HandCategory::Pair};
    }
    return {Pack(HandCategory::HighCard, r[0], r[1], r[2]), HandCategory::HighCard};
}

// The best hand two natural cards make with one wild card, by run order, the two numbers and
// whether their suits match: the wild card's 52 choices are tried once for all, so ranking a
// hand is a look-up.
class WildFillings {
public:
    WildFillings() {
        for (RunOrder order : {RunOrder::AceKingQueenFirst, RunOrder::AceTwoThreeFirst})
            for (int a = 2; a <= Card::kAce; ++a)
                for (int b = 2; b <= Card::kAce; ++b)
                    for (bool sameSuit : {false, true}) {
                        HandValue best;
                        for (int suit = 1; suit <= 4; ++suit)
                            for (int number = 2; number <= Card::kAce; ++number)
                                best = std::max(best,
                                                NaturalValue(order, {a, 1}, {b, sameSuit ? 1 : 2},
                                                             {number, suit}));
                        values_[Index(order, {a, 1}, {b, sameSuit ? 1 : 2})] = best;
                    }
    }

    HandValue Best(RunOrder order, Card a, Card b) const { return values_[Index(order, a, b)]; }

private:
    static std::size_t Index(RunOrder order, Card a, Card b) {
        return ((std::size_t(order) * 13 + std::size_t(a.number - 2)) * 13 +
                std::size_t(b.number - 2)) *
                   2 +
               (a.suit == b.suit ? 1 : 0);
    }

    std::array<HandValue, 2 * 13 * 13 * 2> values_{};
};

const WildFillings& Fillings() {
    static const WildFillings fillings;
    return fillings;
}

constexpr std::uint32_t kReversed = 0xFFFF;

// Sorted scores of all three-card hands per ranker setting, built once on first use.
const std::vector<std::uint32_t>& AllScores(const HandRanker& ranker) {
    constexpr size_t kSettings = 12 * 2;
    static std::array<std::once_flag, kSettings> once;
    static std::array<std::vector<std::uint32_t>, kSettings> tables;
    size_t index = size_t(ranker.variation()) * 2 + size_t(ranker.runOrder());
    std::call_once(once[index], [&] {
        Hand deck = OrderedDeck(1);
        auto& scores = tables[index];
        scores.reserve(22100);
        for (size_t i = 0; i < deck.size(); ++i)
            for (size_t j = i + 1; j < deck.size(); ++j)
                for (size_t k = j + 1; k < deck.size(); ++k)
                    scores.push_back(ranker.Value({deck[i], deck[j], deck[k]}).score);
        std::sort(scores.begin(), scores.end());
    });
    return tables[index];
}

} // namespace

HandRanker::HandRanker(VariationType variation, RunOrder runOrder)
    : variation_(variation), runOrder_(runOrder) {}

HandValue HandRanker::Natural(const Card& x, const Card& y, const Card& z) const {
    return NaturalValue(runOrder_, x, y, z);
}

HandValue HandRanker::BestFilling(std::span<const Card> natural) const {
    // Two or three wild cards always make the best trail the natural cards allow.
    switch (natural.size()) {
    case 0:
        return NaturalValue(runOrder_, {Card::kAce, 1}, {Card::kAce, 2}, {Card::kAce, 3});
    case 1:
        return NaturalValue(runOrder_, {natural[0].number, 1}, {natural[0].number, 2},
                            {natural[0].number, 3});
    case 2:
        return Fillings().Best(runOrder_, natural[0], natural[1]);
    default:
        return NaturalValue(runOrder_, natural[0], natural[1], natural[2]);
    }
}

HandValue HandRanker::BestWithWildCards(const Hand& hand) const {
    std::array<Card, 3> natural;
    if (variation_ == VariationType::AK47) {
        std::size_t count = 0;
        for (const Card& card : hand)
            if (card.number != Card::kAce && card.number != Card::kKing && card.number != 4 &&
                card.number != 7)
                natural[count++] = card;
        return BestFilling(std::span(natural).first(count));
    }
    // One card is the joker even when several share the lowest (highest) number: otherwise a
    // pair of that number would make every hand a trail and every trail one of aces. Of the tied
    // cards, the one whose suit leaves the better hand is the joker.
    const auto [low, high] = std::minmax({hand[0].number, hand[1].number, hand[2].number});
    const int joker = variation_ == VariationType::LowestJoker ? low : high;
    HandValue best;
    for (std::size_t i = 0; i < 3; ++i) {
        if (hand[i].number != joker)
            continue;
        natural = {hand[i == 0 ? 1 : 0], hand[i == 2 ? 1 : 2]};
        best = std::max(best, BestFilling(std::span(natural).first(2)));
    }
    return best;
}

HandValue HandRanker::Value(const Hand& hand) const {
    assert(hand.size() == 3 && "a Teen Patti hand has three cards");
    switch (variation_) {
    case VariationType::AK47:
    case VariationType::LowestJoker:
    case VariationType::HighestJoker:
        return BestWithWildCards(hand);
    case VariationType::Muflis: {
        HandValue value = Natural(hand[0], hand[1], hand[2]);
        value.score = kReversed - value.score;
        return value;
    }
    default:
        return Natural(hand[0], hand[1], hand[2]);
    }
}

int HandRanker::Compare(const Hand& a, const Hand& b) const {
    auto va = Value(a).score;
    auto vb = Value(b).score;
    return va < vb ? -1 : va > vb ? 1 : 0;
}

double HandRanker::Strength(const Hand& hand) const {
    const auto& scores = AllScores(*this);
    auto beaten = std::upper_bound(scores.begin(), scores.end(), Value(hand).score);
    return double(beaten - scores.begin()) / double(scores.size());
}

} // namespace server::games
