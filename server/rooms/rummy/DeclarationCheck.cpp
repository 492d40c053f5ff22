/*
 * Judges a trial grouping without changing the game: CheckGroups works on a copy of the hand and
 * leaves the melds and points to RummyRules. CheckAllowance limits the askings with a count per
 * player that starts over once its second has passed.
 */
#include "server/rooms/rummy/DeclarationCheck.h"

#include "rummy/RummyRules.h"

#include <algorithm>

namespace server::rooms::rummy {

using games::Hand;
using games::RummyRules;
using Verdict = games::Result<DeclarationVerdict>;

namespace {

constexpr std::size_t kDeclaredCards = 13;

} // namespace

Verdict CheckGroups(const Hand& hand, const std::vector<std::string>& groups,
                    const std::string& card, int wildRank, int maxPoints) {
    Hand kept = hand;
    if (!card.empty()) {
        const auto parsed = games::Card::Parse(card);
        if (!parsed) {
            return Verdict::Fail(parsed.error());
        }
        // Takes out one card only, so a second identical card stays in the hand and must still
        // appear in the groups.
        const auto it = std::find(kept.begin(), kept.end(), *parsed);
        if (it == kept.end()) {
            return Verdict::Fail("you do not hold " + card);
        }
        kept.erase(it);
    }
    std::vector<Hand> parsed;
    for (const auto& text : groups) {
        auto group = games::ParseHand(text);
        if (!group) {
            return Verdict::Fail(group.error());
        }
        parsed.push_back(*group);
    }
    // Comes before any scoring, so a verdict is never given on cards the player does not hold or
    // has left out.
    if (!RummyRules::SameCards(parsed, kept)) {
        return Verdict::Fail("the groups must hold exactly the cards you keep");
    }
    DeclarationVerdict verdict;
    // A wrong count makes the verdict invalid but not a failure: 14 cards kept still get their
    // points. With a cap of 80, groups worth 95 count 80.
    verdict.valid =
        kept.size() == kDeclaredCards && RummyRules::IsValidDeclaration(parsed, wildRank);
    verdict.points = std::min(RummyRules::GroupPoints(parsed, wildRank), maxPoints);
    return verdict;
}

bool CheckAllowance::Take(const std::string& user) {
    Window& window = windows_[user];
    // A window opened at 10.0 takes four askings; a fifth at 10.9 is refused without being
    // counted, and one at 11.0 opens a new window.
    if (now_ - window.start >= 1.0) {
        window = Window{now_, 0};
    }
    if (window.used >= kPerSecond) {
        return false;
    }
    ++window.used;
    return true;
}

void CheckAllowance::Advance(double seconds) {
    now_ += seconds;
    // Windows that have run out count nothing any more.
    std::erase_if(windows_, [this](const auto& entry) { return now_ - entry.second.start >= 1.0; });
}

} // namespace server::rooms::rummy
