// The exact arranger against the one it replaced over the same random hands: mean and slowest
// call of each, and how often the old one paid more or missed a declaration.
#include "rummy/RummyArranger.h"
#include "rummy/RummyRules.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace server::games;

namespace baseline {

struct Meld {
    Hand cards;
    GroupKind kind;
};

// The arranger before it was made exact, kept as the speed baseline. Depth-first search over the
// melds that contain the lowest card not yet placed. Each branch adds cards to melds or to the
// unmatched pile; unmatched points only grow, and a hand's score is never below them, so a branch
// stops as soon as they reach the best score found.
class Search {
public:
    // Turns the hand into counts by suit and rank, so two equal cards from two decks become a
    // count of 2 and are not searched as different cards. total_ is the price of the whole hand,
    // from which Evaluate subtracts.
    Search(const Hand& hand, int wildRank) : wild_(wildRank) {
        for (const Card& c : hand) {
            ++counts_[size_t(c.suit)][size_t(c.number)];
            total_ += RummyRules::CardPoints(c, wild_);
        }
    }

    // Meant for one call per object. The first leaf reached beats the initial INT_MAX, so best_ is
    // filled even when nothing can be melded.
    RummyArranger::Arrangement Run() {
        Descend();
        return best_;
    }

private:
    int& Count(int suit, int number) { return counts_[size_t(suit)][size_t(number)]; }

    int JokersLeft() {
        // A wild rank outside 2 to ace means the hand has no jokers, and this also keeps the index
        // into counts_ in range.
        if (wild_ < 2 || wild_ > Card::kAce)
            return 0;
        int n = 0;
        for (int s = 1; s <= 4; ++s)
            n += Count(s, wild_);
        return n;
    }

    // Takes a joker from the suit that has most of them, the lowest suit on a tie. The caller must
    // have checked JokersLeft, or a count would drop below zero.
    Card TakeJoker() {
        int suit = 1;
        for (int s = 2; s <= 4; ++s)
            if (Count(s, wild_) > Count(suit, wild_))
                suit = s;
        --Count(suit, wild_);
        return {wild_, suit};
    }

    void Give(const Hand& cards) {
        for (const Card& c : cards)
            ++Count(c.suit, c.number);
    }

    // Points of the cards left that no meld can take any more, whatever is chosen next: every
    // completion of this branch leaves them unmatched.
    int StrandedPoints() {
        // Every card below is tested as if all the free jokers were its own. That is generous, so
        // the sum can be too low but not too high, which is what makes it fit for cutting
        // branches.
        const int jokers = JokersLeft();
        auto has = [&](int suit, int x) {
            return x >= 1 && x <= Card::kAce && Count(suit, x == 1 ? Card::kAce : x) > 0;
        };
        int points = 0;
        for (int s = 1; s <= 4; ++s)
            for (int n = 2; n <= Card::kAce; ++n) {
                if (n == wild_ || Count(s, n) == 0)
                    continue;
                // A set needs two partners from other suits or jokers: one other suit and one
                // joker are enough.
                int suits = 0;
                for (int t = 1; t <= 4; ++t)
                    suits += t != s && Count(t, n) > 0;
                if (suits + jokers >= 2)
                    continue;
                bool run = false;
                // An ace is tried both high and as 1. For other ranks the second value is 0, which
                // the loop condition rejects.
                for (int v : {n, n == Card::kAce ? 1 : 0}) {
                    // Tries the three-card windows that hold the card, for a 5 these are 3-5, 4-6
                    // and 5-7. Any longer run contains such a window, so longer ones need no test.
                    for (int a = v - 2; v > 0 && a <= v && !run; ++a) {
                        if (a < 1 || a + 2 > Card::kAce)
                            continue;
                        int missing = 0;
                        for (int x = a; x <= a + 2; ++x)
                            missing += x != v && !has(s, x);
                        run = missing <= jokers;
                    }
                }
                if (!run)
                    points += Count(s, n) * RummyRules::CardPoints({n, s}, wild_);
            }
        return points;
    }

    void Descend() {
        // Equality stops the branch as well, since only a strictly lower score replaces the best.
        // With a best of 20, 12 points unmatched and 8 stranded, nothing can be gained. The
        // stranded points are computed only once there is a best score to compare them with.
        if (bestScore_ == 0 || unmatchedPoints_ >= bestScore_ ||
            (bestScore_ != INT_MAX && unmatchedPoints_ + StrandedPoints() >= bestScore_))
            return;
        // Fixing one card and trying every place for it keeps the search from reaching the same
        // melds in a different order. Jokers are passed over here, so a leaf may still have some
        // free.
        int suit = 0;
        int number = 0;
        for (int s = 1; s <= 4 && suit == 0; ++s)
            for (int n = 2; n <= Card::kAce; ++n)
                if (n != wild_ && Count(s, n) > 0) {
                    suit = s;
                    number = n;
                    break;
                }
        if (suit == 0) {
            Evaluate();
            return;
        }
        TryRuns(suit, number, false);
        TryRuns(suit, number, true);
        TrySets(suit, number);

        // The last choice is to leave the card unmatched. Everything changed here is undone after
        // the recursion, because the callers go on with the same counts and piles.
        --Count(suit, number);
        unmatched_.push_back({number, suit});
        const int points = RummyRules::CardPoints({number, suit}, wild_);
        unmatchedPoints_ += points;
        Descend();
        unmatchedPoints_ -= points;
        unmatched_.pop_back();
        ++Count(suit, number);
    }

    // Runs of `suit` through the card: with the ace high (windows from 2 up), or starting at a low
    // ace (windows from 1 up), so A-2-3 is found whichever of its cards comes first. A window
    // grows to the right until it needs more jokers than are left.
    void TryRuns(int suit, int number, bool aceLow) {
        // value is the card's position in the run, 1 for a low ace, while rank maps positions back
        // to the stored rank. With aceLow the only start is 1; otherwise a 5 is tried with starts
        // 2 to 5.
        const int value = aceLow && number == Card::kAce ? 1 : number;
        const int lowest = aceLow ? 1 : 2;
        const int highest = aceLow ? 1 : value;
        const int jokers = JokersLeft();
        auto rank = [](int x) { return x == 1 ? Card::kAce : x; };
        auto present = [&](int x) { return x == value || Count(suit, rank(x)) > 0; };
        for (int a = std::max(lowest, value - 12); a <= highest; ++a) {
            // Counts the gaps to the left of the card. The loop over b then adds those to the
            // right, so each window's jokers are known without recounting.
            int missing = 0;
            for (int x = a; x < value; ++x)
                missing += !present(x);
            if (missing > jokers)
                continue;
            // No run is longer than 13 cards, and a low-ace run ends at 13, so the ace cannot
            // stand at both ends.
            const int last = std::min(aceLow ? 13 : Card::kAce, a + 12);
            for (int b = value; b <= last; ++b) {
                if (b > value)
                    missing += !present(b);
                if (missing > jokers)
                    break;
                const int length = b - a + 1;
                // A joker at either end of a longer run is better left free.
                if (length < 3 || ((!present(a) || !present(b)) && length > 3))
                    continue;
                TryRun(suit, value, a, b);
            }
        }
    }

    void TryRun(int suit, int value, int a, int b) {
        auto rank = [](int x) { return x == 1 ? Card::kAce : x; };
        Hand cards;
        int missing = 0;
        for (int x = a; x <= b; ++x) {
            if (x == value || Count(suit, rank(x)) > 0) {
                --Count(suit, rank(x));
                cards.push_back({rank(x), suit});
            } else {
                ++missing;
            }
        }
        // Checked again because a card of the wild rank may have just been used in its natural
        // place. With wild 7 and 5, 6, 7, 9 of a suit, the run 5 to 9 lacks the 8 and TryRuns saw
        // one joker, but that joker is the 7 already in the run. The cards go back and the run is
        // dropped.
        if (missing > JokersLeft()) {
            Give(cards);
            return;
        }
        for (int k = 0; k < missing; ++k)
            cards.push_back(TakeJoker());
        // A wild card in its own place leaves the run pure; only a joker standing in for another
        // card makes it impure.
        Place(std::move(cards), missing == 0 ? GroupKind::PureSequence : GroupKind::ImpureSequence);
    }

    void TrySets(int suit, int number) {
        std::array<int, 3> others{};
        int n = 0;
        for (int s = 1; s <= 4; ++s)
            if (s != suit && Count(s, number) > 0)
                others[size_t(n++)] = s;
        // Each bit picks one of the other suits that hold this rank, so two such suits give four
        // subsets. The empty subset is the card with two jokers.
        for (int mask = 0; mask < (1 << n); ++mask) {
            Hand cards{{number, suit}};
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i))
                    cards.push_back({number, others[size_t(i)]});
            // Jokers only fill a set up to three cards. A spare one stays free for other melds,
            // and Record may still add it as the fourth.
            const int jokers = std::max(0, 3 - int(cards.size()));
            if (cards.size() + size_t(jokers) > 4 || jokers > JokersLeft())
                continue;
            // The rank is not the wild one, so removing these cards leaves the joker count just
            // checked unchanged.
            for (const Card& c : cards)
                --Count(c.suit, c.number);
            for (int k = 0; k < jokers; ++k)
                cards.push_back(TakeJoker());
            Place(std::move(cards), GroupKind::Set);
        }
    }

    // Takes the (already removed) cards as a meld, searches on, then puts them back.
    void Place(Hand cards, GroupKind kind) {
        melds_.push_back({std::move(cards), kind});
        Descend();
        // Deeper calls have popped their own melds by now, so the last one is this meld again. Its
        // jokers return to the counts under their real rank and suit.
        Give(melds_.back().cards);
        melds_.pop_back();
    }

    void Evaluate() {
        int pure = 0, sequences = 0, sequencePoints = 0, meldPoints = 0;
        for (const Meld& m : melds_) {
            int points = 0;
            for (const Card& c : m.cards)
                points += RummyRules::CardPoints(c, wild_);
            pure += m.kind == GroupKind::PureSequence;
            sequences += RummyRules::IsSequence(m.kind);
            sequencePoints += RummyRules::IsSequence(m.kind) ? points : 0;
            meldPoints += points;
        }
        // Melds count only under conditions: without a pure sequence the whole hand is paid, and
        // with a single sequence only that one is taken off. With 80 points in hand, a pure run
        // worth 18 and a set worth 30 the score is 62; if the 30 were in a second sequence it
        // would be 32.
        const int score = pure == 0       ? total_
                          : sequences < 2 ? total_ - sequencePoints
                                          : total_ - meldPoints;
        if (score >= bestScore_)
            return;
        bestScore_ = score;
        Record();
    }

    // Builds the groups of the current leaf, placing free jokers where they keep groups valid.
    void Record() {
        // Works on a copy, since the search still has to undo melds_ after this leaf.
        std::vector<Meld> melds = melds_;
        Hand jokers;
        while (JokersLeft() > 0)
            jokers.push_back(TakeJoker());
        // Put back at once: taking them out served only to list them, and the counts must be
        // unchanged for the search.
        Give(jokers);
        int pure = 0;
        for (const Meld& m : melds)
            pure += m.kind == GroupKind::PureSequence;
        // Finds a meld that can take one more joker: an impure sequence first, then a pure one if
        // another pure one remains, then a set with fewer than four cards. A pure sequence used
        // this way becomes impure, so the next joker finds it in the first loop.
        auto home = [&]() -> Meld* {
            for (Meld& m : melds)
                if (m.kind == GroupKind::ImpureSequence && m.cards.size() < 13)
                    return &m;
            if (pure >= 2)
                for (Meld& m : melds)
                    if (m.kind == GroupKind::PureSequence && m.cards.size() < 13) {
                        m.kind = GroupKind::ImpureSequence;
                        --pure;
                        return &m;
                    }
            for (Meld& m : melds)
                if (m.kind == GroupKind::Set && m.cards.size() < 4)
                    return &m;
            return nullptr;
        };
        Hand loose;
        for (const Card& joker : jokers) {
            if (Meld* m = home())
                m->cards.push_back(joker);
            else
                loose.push_back(joker);
        }
        RummyArranger::Arrangement result;
        for (const Meld& m : melds)
            result.groups.push_back(m.cards);
        // Three or more jokers without a home form a group of their own; fewer are put with the
        // unmatched cards.
        if (loose.size() >= 3)
            result.groups.push_back(loose);
        Hand rest = unmatched_;
        if (loose.size() < 3)
            rest.insert(rest.end(), loose.begin(), loose.end());
        if (!rest.empty())
            result.groups.push_back(rest);
        result.unmatched = unmatched_;
        // Points and validity come from the rules applied to the finished groups, not from the
        // score the search used.
        result.points = RummyRules::GroupPoints(result.groups, wild_);
        result.declarable = RummyRules::IsValidDeclaration(result.groups, wild_);
        best_ = std::move(result);
    }

    int wild_;
    // Indexed by suit from 1 and rank from 2, so row 0 and the first two columns stay empty.
    std::array<std::array<int, 15>, 5> counts_{};
    int total_ = 0;
    std::vector<Meld> melds_;
    Hand unmatched_;
    int unmatchedPoints_ = 0;
    int bestScore_ = INT_MAX;
    RummyArranger::Arrangement best_;
};

} // namespace baseline

namespace {

struct Timing {
    double totalNs = 0;
    double slowestNs = 0;
    std::string slowestHand;
};

template <typename F>
RummyArranger::Arrangement Timed(Timing& timing, const Hand& hand, int wild, F&& arrange) {
    const auto start = std::chrono::steady_clock::now();
    auto result = arrange();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    timing.totalNs += ns;
    if (ns > timing.slowestNs) {
        timing.slowestNs = ns;
        // Formatted after the time was taken, so the text does not count towards it.
        timing.slowestHand = FormatHand(hand) + " wild " + std::to_string(wild);
    }
    return result;
}

// Shuffles the caller's deck in place. It stays complete, so the next deal can use it again.
Hand RandomHand(std::mt19937& random, Hand& deck, size_t size) {
    std::shuffle(deck.begin(), deck.end(), random);
    return Hand(deck.begin(), deck.begin() + std::ptrdiff_t(size));
}

// Two to six cards of the wild rank, the rest plain.
Hand WildRichHand(std::mt19937& random, int wildRank, size_t size) {
    Hand wild, plain;
    for (const Card& c : OrderedDeck(2))
        (c.number == wildRank ? wild : plain).push_back(c);
    std::shuffle(wild.begin(), wild.end(), random);
    std::shuffle(plain.begin(), plain.end(), random);
    // Gives 2 to 6. A 13-card hand with 4 wild cards is filled up with 9 plain ones.
    const auto wilds = std::ptrdiff_t(2 + random() % 5);
    Hand hand(wild.begin(), wild.begin() + wilds);
    hand.insert(hand.end(), plain.begin(), plain.begin() + std::ptrdiff_t(size) - wilds);
    return hand;
}

} // namespace

// rummy_arranger_bench [hands] [seed] [wild]: random deals from two decks, 13 or 14 cards, every
// wild rank in turn; with "wild", hands of two to six cards of the wild rank.
int main(int argc, char** argv) {
    const int hands = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::mt19937 random(argc > 2 ? unsigned(std::atoi(argv[2])) : 1u);
    const bool wildRich = argc > 3 && std::string(argv[3]) == "wild";
    Hand deck = OrderedDeck(2);
    Timing exact, old;
    int dearer = 0, missed = 0, wrongWay = 0;
    for (int n = 0; n < hands; ++n) {
        // Ranks run from 2 to 14 while the hand size alternates between 13 and 14, so 26 deals
        // cover each rank with both sizes.
        const int wild = 2 + n % 13;
        const Hand hand = wildRich ? WildRichHand(random, wild, 13 + size_t(n % 2))
                                   : RandomHand(random, deck, 13 + size_t(n % 2));
        const auto a = Timed(exact, hand, wild, [&] { return RummyArranger::Best(hand, wild); });
        const auto b = Timed(old, hand, wild, [&] { return baseline::Search(hand, wild).Run(); });
        dearer += b.points > a.points;
        missed += a.declarable && !b.declarable;
        // Counts hands where the exact arranger pays more, or misses a declaration the old one
        // finds. A single one makes the program exit with 1.
        wrongWay += a.points > b.points || (b.declarable && !a.declarable);
        // dearer already includes this hand, so the first three cases are printed.
        if (b.points > a.points && dearer <= 3)
            std::printf("old pays %d, exact %d: %s wild %d\n", b.points, a.points,
                        FormatHand(hand).c_str(), wild);
        if (a.declarable && !b.declarable && missed <= 3)
            std::printf("old misses a declaration: %s wild %d\n", FormatHand(hand).c_str(), wild);
    }
    std::printf("%d hands\n", hands);
    std::printf("exact: mean %.1f us, slowest %.1f us (%s)\n", exact.totalNs / hands / 1000,
                exact.slowestNs / 1000, exact.slowestHand.c_str());
    std::printf("old:   mean %.1f us, slowest %.1f us (%s)\n", old.totalNs / hands / 1000,
                old.slowestNs / 1000, old.slowestHand.c_str());
    // Below 1 means the exact arranger is faster. The two slowest calls may belong to different
    // hands.
    std::printf("exact/old: mean %.2f, slowest %.2f\n", exact.totalNs / old.totalNs,
                exact.slowestNs / old.slowestNs);
    std::printf("old pays more in %d hands, misses %d declarations; exact worse in %d\n", dearer,
                missed, wrongWay);
    return wrongWay == 0 ? 0 : 1;
}
