#include "rummy/RummyArranger.h"

#include "rummy/RummyRules.h"

#include <algorithm>
#include <array>
#include <climits>
#include <tuple>

namespace server::games {

namespace {

// A meld as the search holds it: its real cards and how many jokers fill its gaps. Which wild
// cards become those jokers is settled only at a leaf, since any of them can.
struct Meld {
    Hand cards;
    int jokers = 0;
    GroupKind kind = GroupKind::Invalid;
};

int Rank(int value) {
    return value == 1 ? Card::kAce : value;
}

// Depth-first search over the melds that contain the lowest plain card not yet placed (cards of
// the wild rank are only ever taken into melds, as jokers or as themselves). A sequence longer
// than five splits into two that score no worse, and a joker at the end of a sequence longer
// than three is better left free, so only those sequences are tried; within them every other
// place takes its own card or a joker. Unmatched points only grow, so a branch stops once they
// reach the best score found.
class Search {
public:
    Search(const Hand& hand, int wildRank) : wild_(wildRank) {
        for (const Card& c : hand) {
            ++Count(c.suit, c.number);
            total_ += RummyRules::CardPoints(c, wild_);
        }
    }

    RummyArranger::Arrangement Run() {
        Descend();
        return best_;
    }

private:
    int& Count(int suit, int number) { return counts_[size_t(suit)][size_t(number)]; }
    bool IsWild(int number) const { return number == wild_; }
    // Wild cards still free to stand as jokers.
    int JokersLeft() {
        int free = -jokersUsed_;
        if (wild_ >= 2 && wild_ <= Card::kAce)
            for (int s = 1; s <= 4; ++s)
                free += Count(s, wild_);
        return free;
    }

    // A leaf's rank: lower points first, then a declaration before a grouping that is none.
    static long Key(int points, bool declarable) { return long(points) * 2 + (declarable ? 0 : 1); }

    // Points of the cards left that no meld can take any more, whatever is chosen next.
    int StrandedPoints() {
        const int jokers = JokersLeft();
        auto has = [&](int suit, int x) {
            return x >= 1 && x <= Card::kAce && Count(suit, Rank(x)) > 0;
        };
        int points = 0;
        for (int s = 1; s <= 4; ++s)
            for (int n = 2; n <= Card::kAce; ++n) {
                if (IsWild(n) || Count(s, n) == 0)
                    continue;
                int suits = 0;
                for (int t = 1; t <= 4; ++t)
                    suits += t != s && Count(t, n) > 0;
                if (suits + jokers >= 2)
                    continue;
                bool run = false;
                for (int v : {n, n == Card::kAce ? 1 : 0})
                    for (int a = v - 2; v > 0 && a <= v && !run; ++a) {
                        if (a < 1 || a + 2 > Card::kAce)
                            continue;
                        int missing = 0;
                        for (int x = a; x <= a + 2; ++x)
                            missing += x != v && !has(s, x);
                        run = missing <= jokers;
                    }
                if (!run)
                    points += Count(s, n) * RummyRules::CardPoints({n, s}, wild_);
            }
        return points;
    }

    void Descend() {
        const int unmatched = unmatchedPoints_;
        if (Key(unmatched, unmatched == 0) >= bestKey_)
            return;
        if (bestKey_ != LONG_MAX) {
            const int stranded = unmatched + StrandedPoints();
            if (Key(stranded, stranded == 0) >= bestKey_)
                return;
        }
        int suit = 0;
        int number = 0;
        for (int s = 1; s <= 4 && suit == 0; ++s)
            for (int n = 2; n <= Card::kAce; ++n)
                if (!IsWild(n) && Count(s, n) > 0) {
                    suit = s;
                    number = n;
                    break;
                }
        if (suit == 0) {
            Evaluate();
            return;
        }
        --Count(suit, number);
        TryRuns(suit, number);
        TrySets(suit, number);

        unmatched_.push_back({number, suit});
        const int points = RummyRules::CardPoints({number, suit}, wild_);
        unmatchedPoints_ += points;
        Descend();
        unmatchedPoints_ -= points;
        unmatched_.pop_back();
        ++Count(suit, number);
    }

    // Sequences of 3 to 5 cards of `suit` through the (already taken) card: ace high (values 2 to
    // 14) or ace low (values 1 to 13, only the windows that hold the ace as 1). Different windows
    // can give the same meld, so each is tried once.
    void TryRuns(int suit, int number) {
        std::vector<Meld> runs;
        for (bool aceLow : {false, true}) {
            const int value = aceLow && number == Card::kAce ? 1 : number;
            const int lowest = aceLow ? 1 : 2;
            const int top = aceLow ? 1 : value;
            for (int a = std::max(lowest, value - 4); a <= std::min(top, value); ++a)
                for (int b = std::max(value, a + 2); b <= std::min(Card::kAce, a + 4); ++b)
                    RunChoices(suit, value, a, b, a, Meld{{{number, suit}}, 0, {}}, runs);
        }
        for (Meld& run : runs)
            std::sort(run.cards.begin(), run.cards.end());
        auto order = [](const Meld& x, const Meld& y) {
            return std::tie(x.cards, x.jokers) < std::tie(y.cards, y.jokers);
        };
        auto same = [](const Meld& x, const Meld& y) {
            return std::tie(x.cards, x.jokers) == std::tie(y.cards, y.jokers);
        };
        std::sort(runs.begin(), runs.end(), order);
        runs.erase(std::unique(runs.begin(), runs.end(), same), runs.end());
        const Card taken{number, suit};
        for (Meld& run : runs) {
            run.kind = run.jokers == 0 ? GroupKind::PureSequence : GroupKind::ImpureSequence;
            Take(run, taken, -1);
            jokersUsed_ += run.jokers;
            Place(run);
            jokersUsed_ -= run.jokers;
            Take(run, taken, +1);
        }
    }

    // Adds `delta` to the counts of the meld's cards other than the one already taken.
    void Take(const Meld& meld, const Card& taken, int delta) {
        bool skipped = false;
        for (const Card& c : meld.cards) {
            if (!skipped && c == taken) {
                skipped = true;
                continue;
            }
            Count(c.suit, c.number) += delta;
        }
    }

    // Fills place `x` of the window [a, b] and the places after it, each with its own card (a
    // plain card, or the wild card of the suit standing as itself) or a joker; a wild card
    // standing as itself is one fewer joker.
    void RunChoices(int suit, int value, int a, int b, int x, Meld meld, std::vector<Meld>& runs) {
        if (x > b) {
            runs.push_back(std::move(meld));
            return;
        }
        if (x == value) {
            RunChoices(suit, value, a, b, x + 1, std::move(meld), runs);
            return;
        }
        const Card own{Rank(x), suit};
        const int cost = IsWild(own.number) ? 1 : 0;
        if (Count(suit, own.number) > 0 && spare_ + cost <= JokersLeft()) {
            Meld with = meld;
            with.cards.push_back(own);
            spare_ += cost;
            RunChoices(suit, value, a, b, x + 1, std::move(with), runs);
            spare_ -= cost;
        }
        const bool end = x == a || x == b;
        if (!(end && b - a + 1 > 3) && spare_ + 1 <= JokersLeft()) {
            ++meld.jokers;
            ++spare_;
            RunChoices(suit, value, a, b, x + 1, std::move(meld), runs);
            --spare_;
        }
    }

    // Sets of the card with two or three other suits of its rank, a joker making up three. The
    // card with two jokers is a sequence already.
    void TrySets(int suit, int number) {
        std::array<int, 3> others{};
        int n = 0;
        for (int s = 1; s <= 4; ++s)
            if (s != suit && Count(s, number) > 0)
                others[size_t(n++)] = s;
        for (int mask = 1; mask < (1 << n); ++mask) {
            Meld meld{{{number, suit}}, 0, GroupKind::Set};
            for (int i = 0; i < n; ++i)
                if (mask & (1 << i))
                    meld.cards.push_back({number, others[size_t(i)]});
            meld.jokers = std::max(0, 3 - int(meld.cards.size()));
            if (meld.jokers > JokersLeft())
                continue;
            for (size_t i = 1; i < meld.cards.size(); ++i)
                --Count(meld.cards[i].suit, number);
            jokersUsed_ += meld.jokers;
            Place(meld);
            jokersUsed_ -= meld.jokers;
            for (size_t i = 1; i < meld.cards.size(); ++i)
                ++Count(meld.cards[i].suit, number);
        }
    }

    void Place(Meld meld) {
        melds_.push_back(std::move(meld));
        Descend();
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
        const int score = pure == 0       ? total_
                          : sequences < 2 ? total_ - sequencePoints
                                          : total_ - meldPoints;
        const long key = Key(score, unmatched_.empty() && pure > 0 && sequences >= 2);
        if (key >= bestKey_)
            return;
        bestKey_ = key;
        Record();
    }

    // Builds the groups of the current leaf: the wild cards left over fill the melds' jokers,
    // and the rest go where they keep the groups valid.
    void Record() {
        Hand free;
        for (int s = 1; s <= 4; ++s)
            if (wild_ >= 2 && wild_ <= Card::kAce)
                for (int k = 0; k < Count(s, wild_); ++k)
                    free.push_back({wild_, s});
        std::vector<Meld> melds = melds_;
        for (Meld& m : melds)
            for (int k = 0; k < m.jokers; ++k) {
                m.cards.push_back(free.back());
                free.pop_back();
            }
        int pure = 0;
        for (const Meld& m : melds)
            pure += m.kind == GroupKind::PureSequence;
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
        for (const Card& joker : free) {
            if (Meld* m = home())
                m->cards.push_back(joker);
            else
                loose.push_back(joker);
        }
        RummyArranger::Arrangement result;
        for (const Meld& m : melds)
            result.groups.push_back(m.cards);
        if (loose.size() >= 3)
            result.groups.push_back(loose);
        Hand rest = unmatched_;
        if (loose.size() < 3)
            rest.insert(rest.end(), loose.begin(), loose.end());
        if (!rest.empty())
            result.groups.push_back(rest);
        result.unmatched = unmatched_;
        result.points = RummyRules::GroupPoints(result.groups, wild_);
        result.declarable = RummyRules::IsValidDeclaration(result.groups, wild_);
        best_ = std::move(result);
    }

    int wild_;
    std::array<std::array<int, 15>, 5> counts_{};
    int total_ = 0;
    int spare_ = 0; // jokers and wild cards the run being built takes
    int jokersUsed_ = 0;
    std::vector<Meld> melds_;
    Hand unmatched_;
    int unmatchedPoints_ = 0;
    long bestKey_ = LONG_MAX;
    RummyArranger::Arrangement best_;
};

} // namespace

RummyArranger::Arrangement RummyArranger::Best(const Hand& hand, int wildRank) {
    return Search(hand, wildRank).Run();
}

} // namespace server::games
