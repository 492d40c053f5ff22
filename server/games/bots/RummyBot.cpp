/*
 * Plays one Rummy seat from the events it is shown. Observe tracks the bot's hand, the open pile
 * and the wild rank, and queues commands that the owner collects with TakeCommands. A turn takes
 * two stages: StartTurn drops or picks, and AfterPick chooses a discard or declaration only when
 * the pick comes back as an event. The flags keep each stage from being run twice for repeated
 * events, and a new deal resets them.
 */
#include "bots/RummyBot.h"

#include "rummy/RummyArranger.h"
#include "rummy/RummyRules.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace server::games {

using namespace rummy;

RummyBot::RummyBot(std::string user, std::uint64_t seed) : user_(std::move(user)), random_(seed) {}

// The swap leaves the queue empty, so a command is handed out once.
std::vector<Command> RummyBot::TakeCommands() {
    std::vector<Command> out;
    out.swap(out_);
    return out;
}

void RummyBot::Observe(const Event& event) {
    std::visit(
        [this](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // A blank or unreadable code adds nothing to the pile.
            auto top = [this](const std::string& code) {
                if (auto card = Card::Parse(code))
                    pile_.push_back(*card);
            };
            if constexpr (std::is_same_v<T, PlayerCard>) {
                hand_.clear();
                pile_.clear();
                // Names and hands are parallel lists. If the bot's own entry is missing or does
                // not parse, the hand stays empty and no turn is started.
                for (size_t i = 0; i < e.username.size(); ++i)
                    if (e.username[i] == user_)
                        if (auto hand = ParseHand(e.playerCard[i]))
                            hand_ = *hand;
                if (auto joker = Card::Parse(e.jokerCard))
                    wildRank_ = joker->number;
                top(e.openCard);
                myTurn_ = declared_ = submitted_ = false;
                firstTurn_ = true;
            } else if constexpr (std::is_same_v<T, TurnStatus>) {
                // TurnStatus may repeat during one turn; myTurn_ lets only the first start it. The
                // size check holds the bot back unless it has a full hand with no pick pending.
                if (e.username != user_) {
                    myTurn_ = false;
                } else if (!myTurn_ && hand_.size() == 13) {
                    myTurn_ = true;
                    StartTurn();
                }
            } else if constexpr (std::is_same_v<T, PickCard> || std::is_same_v<T, PickOpenCard>) {
                // An open pick by any player takes the top card, so the pile is shortened whoever
                // made it.
                if constexpr (std::is_same_v<T, PickOpenCard>)
                    if (!pile_.empty())
                        pile_.pop_back();
                if (e.username == user_ && myTurn_)
                    AfterPick(e.card);
            } else if constexpr (std::is_same_v<T, Discard> || std::is_same_v<T, Declare>) {
                top(e.card);
                if (e.username == user_)
                    myTurn_ = false;
            } else if constexpr (std::is_same_v<T, DeclareStatus>) {
                // Answered once a deal: the bot that declared sends its final groups, and the
                // others submit theirs for scoring.
                if (e.username == user_ && !submitted_ && !hand_.empty()) {
                    auto groups = RummyArranger::Best(hand_, wildRank_).groups;
                    std::vector<std::string> texts;
                    for (const Hand& g : groups)
                        texts.push_back(FormatHand(g));
                    if (declared_)
                        out_.push_back(FinalDeclare{user_, texts});
                    else
                        out_.push_back(SubmitCards{user_, texts});
                    submitted_ = true;
                }
            } else if constexpr (std::is_same_v<T, Restart>) {
                hand_.clear();
                pile_.clear();
                myTurn_ = false;
            }
        },
        event.body);
}

void RummyBot::StartTurn() {
    if (firstTurn_) {
        firstTurn_ = false;
        // A hand of 70 points or more is dropped one time in three, and only on the first turn
        // after a deal.
        if (RummyArranger::Best(hand_, wildRank_).points >= 70 &&
            std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
            out_.push_back(DropGame{user_});
            return;
        }
    }
    if (!pile_.empty()) {
        const Card open = pile_.back();
        Hand with = hand_;
        with.push_back(open);
        const auto arranged = RummyArranger::Best(with, wildRank_);
        // The open card is worth taking if it is wild or if the best arrangement of the hand with
        // it leaves no equal card unmatched.
        const bool joins = open.number == wildRank_ ||
                           std::find(arranged.unmatched.begin(), arranged.unmatched.end(), open) ==
                               arranged.unmatched.end();
        if (joins) {
            out_.push_back(PickOpen{user_});
            return;
        }
    }
    out_.push_back(PickClosed{user_});
}

// Chooses what to give up from the hand with the picked card added. The hand shrinks as soon as
// the command is queued, not when the table confirms it, which brings 14 cards back to 13 for the
// next turn.
void RummyBot::AfterPick(const std::string& code) {
    auto picked = Card::Parse(code);
    if (!picked)
        return;
    hand_.push_back(*picked);
    const auto arranged = RummyArranger::Best(hand_, wildRank_);
    // The highest unmatched card that is no joker.
    std::optional<Card> discard;
    // On equal points the first card found is kept.
    for (const Card& c : arranged.unmatched)
        if (c.number != wildRank_ && (!discard || RummyRules::CardPoints(c, wildRank_) >
                                                      RummyRules::CardPoints(*discard, wildRank_)))
            discard = c;
    bool declarable = false;
    // The lone card must be the last group, because the next step removes that group to get the
    // melds.
    if (discard && arranged.unmatched.size() == 1 && arranged.groups.back() == arranged.unmatched) {
        // The melds without the one unmatched card may already be a declaration.
        std::vector<Hand> melds(arranged.groups.begin(), arranged.groups.end() - 1);
        declarable = RummyRules::IsValidDeclaration(melds, wildRank_);
    } else if (!discard) {
        // Everything matched: give up the card whose loss leaves the best hand.
        RummyArranger::Arrangement rest;
        // Also reached when only wild cards are unmatched, as the loop above skips them. Each card
        // is tried in turn: a declarable rest beats one that is not, then fewer points win, so 0
        // for declarable and 5 points loses to 1 for declarable.
        for (const Card& c : hand_) {
            Hand without = hand_;
            without.erase(std::find(without.begin(), without.end(), c));
            auto candidate = RummyArranger::Best(without, wildRank_);
            if (!discard || candidate.declarable > rest.declarable ||
                (candidate.declarable == rest.declarable && candidate.points < rest.points)) {
                discard = c;
                rest = std::move(candidate);
            }
        }
        declarable = rest.declarable;
    }
    // A card is chosen by now, since the hand holds at least the picked one. Only one copy is
    // erased, so a duplicate stays.
    hand_.erase(std::find(hand_.begin(), hand_.end(), *discard));
    if (declarable) {
        // Remembered so that DeclareStatus is answered with FinalDeclare instead of SubmitCards.
        declared_ = true;
        out_.push_back(DeclareCard{user_, discard->Code()});
    } else {
        out_.push_back(DiscardCard{user_, discard->Code()});
    }
}

} // namespace server::games
