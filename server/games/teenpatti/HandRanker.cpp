#include "teenpatti/HandRanker.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <mutex>
#include <vector>

namespace server::games {

namespace {

std::uint32_t Pack(HandCategory category, int a, int b, int c) {
    return std::uint32_t(category) << 12 | std::uint32_t(a) << 8 | std::uint32_t(b) << 4 |
           std::uint32_t(c);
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
    std::array<int, 3> r = {x.number, y.number, z.number};
    std::sort(r.begin(), r.end(), std::greater<>());
    const bool flush = x.suit == y.suit && y.suit == z.suit;

    if (r[0] == r[2])
        return {Pack(HandCategory::Trail, r[0], 0, 0), HandCategory::Trail};

    // Runs are ranked by their top card, with the two ace runs above K-Q-J.
    int run = 0;
    const int aceKingQueen = runOrder_ == RunOrder::AceKingQueenFirst ? 15 : 14;
    const int aceTwoThree = runOrder_ == RunOrder::AceKingQueenFirst ? 14 : 15;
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

HandValue HandRanker::BestFilling(const Hand& natural) const {
    // Two or three wild cards always make the best trail the natural cards allow.
    if (natural.empty())
        return Natural({Card::kAce, 1}, {Card::kAce, 2}, {Card::kAce, 3});
    if (natural.size() == 1) {
        int n = natural[0].number;
        return Natural({n, 1}, {n, 2}, {n, 3});
    }
    if (natural.size() == 3)
        return Natural(natural[0], natural[1], natural[2]);
    HandValue best;
    for (int suit = 1; suit <= 4; ++suit)
        for (int number = 2; number <= Card::kAce; ++number)
            best = std::max(best, Natural(natural[0], natural[1], {number, suit}));
    return best;
}

HandValue HandRanker::BestWithWildCards(const Hand& hand) const {
    if (variation_ == VariationType::AK47) {
        Hand natural;
        for (const Card& card : hand)
            if (card.number != Card::kAce && card.number != Card::kKing && card.number != 4 &&
                card.number != 7)
                natural.push_back(card);
        return BestFilling(natural);
    }
    // One card is the joker even when several share the lowest (highest) number: otherwise a
    // pair of that number would make every hand a trail and every trail one of aces. Of the tied
    // cards, the one whose suit leaves the better hand is the joker.
    const auto [low, high] = std::minmax({hand[0].number, hand[1].number, hand[2].number});
    const int joker = variation_ == VariationType::LowestJoker ? low : high;
    HandValue best;
    for (size_t i = 0; i < hand.size(); ++i) {
        if (hand[i].number != joker)
            continue;
        Hand natural = hand;
        natural.erase(natural.begin() + std::ptrdiff_t(i));
        best = std::max(best, BestFilling(natural));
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
