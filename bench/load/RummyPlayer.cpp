/*
 * Plays Rummy as one simulated player, driven by the messages that come in. FindRoom asks for a
 * room, OnZone joins the one named in the reply, and OnTable then keeps the hand and the turn
 * flags up to date. A turn leads to a delayed TakeTurn, the player's own pick to a delayed Throw,
 * and the own discard ends the turn. The hand changes only on table messages, not when a move is
 * sent, so a refused move leaves it as it was.
 */
#include "RummyPlayer.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace load {

namespace {

const std::set<std::string, std::less<>> kPersonal = {"DeclarationCheck", "ActionRefused",
                                                      "RummyRoom"};
const std::set<std::string, std::less<>> kOwnCards = {"playerCard", "PickCard"};

// Empty pieces are skipped, so "A,,B" gives two cards and an empty text gives none. Order and
// duplicates are kept.
std::vector<std::string> Cards(const std::string& hand) {
    std::vector<std::string> cards;
    std::istringstream in(hand);
    for (std::string card; std::getline(in, card, ',');) {
        if (!card.empty()) {
            cards.push_back(card);
        }
    }
    return cards;
}

std::string Joined(const std::vector<std::string>& cards) {
    std::string hand;
    for (const auto& card : cards) {
        hand += (hand.empty() ? "" : ",") + card;
    }
    return hand;
}

} // namespace

void RummyPlayer::FindRoom() {
    Send("FindRummyRoom", realtime::DataObject());
}

void RummyPlayer::OnZone(const std::string& command, const realtime::DataObject& params,
                         Clock::time_point) {
    if (command == "RummyRoom") {
        room_ = params.GetOr("room", std::string_view(""));
        Join(room_, realtime::JoinAs::Spectator);
    } else if (command == "ActionRefused") {
        Fail("FindRummyRoom: " + params.GetOr("message", std::string_view("")));
    }
}

void RummyPlayer::TakeTurn() {
    // Called through After, so the turn may have ended since it was scheduled.
    if (!onTurn_) {
        return;
    }
    if (Chance(0.06)) {
        Act("drop", "Drop", realtime::DataObject());
    } else {
        Act("pick", "PickCard", realtime::DataObject());
    }
}

void RummyPlayer::Throw(const std::string& card) {
    realtime::DataObject p;
    p.PutUtfString("card", card);
    Act("discard", "Discard", p);
}

void RummyPlayer::OnTable(const std::string& command, const realtime::DataObject& params,
                          Clock::time_point now) {
    // Players at one table must reach the same digest for a hand. Messages in kOwnCards are
    // therefore mixed in without their params, and those in kPersonal are left out altogether.
    if (kOwnCards.contains(command)) {
        MixMessage(command, nullptr);
    } else if (!kPersonal.contains(command)) {
        if (command == "HandStarted") {
            // Comes before MixMessage, so that HandStarted is mixed in after the new hand has
            // begun.
            BeginHand(room_, params.GetOr("handNumber", std::int32_t{0}));
            dealtIn_ = false;
            submitted_ = false;
            onTurn_ = false;
            hand_.clear();
        }
        MixMessage(command, &params);
    }
    const std::string who = params.GetOr("username", std::string_view(""));
    const bool mine = who == name();
    if (command == "Info") {
        if (const auto* names = params.TryGet<std::vector<std::string>>("username")) {
            seated_ = std::find(names->begin(), names->end(), name()) != names->end();
        }
    } else if (command == "playerCard") {
        const auto* names = params.TryGet<std::vector<std::string>>("username");
        const auto* hands = params.TryGet<std::vector<std::string>>("playerCard");
        // The two lists run in parallel: the place of this player's name is the place of his hand.
        // Unequal lengths are ignored, which keeps the index in range.
        if (names && hands && names->size() == hands->size()) {
            const auto at = std::find(names->begin(), names->end(), name());
            if (at != names->end()) {
                hand_ = Cards((*hands)[static_cast<std::size_t>(at - names->begin())]);
                dealtIn_ = true;
            }
        }
    } else if (command == "TurnStatus") {
        // While onTurn_ is set, a repeated TurnStatus doesn't schedule a second move. A player who
        // wasn't dealt in, or has dropped, lets the turn pass.
        if (mine && !onTurn_ && dealtIn_) {
            onTurn_ = true;
            After([this] { TakeTurn(); });
        } else if (!mine) {
            onTurn_ = false;
        }
    } else if (command == "PickCard" || command == "PickOpenCard") {
        if (mine) {
            // PickCard and PickOpenCard are both reported as "pick", the kind TakeTurn and the
            // fallback below give to Act.
            Broadcast("pick", now);
            const std::string card = params.GetOr("card", std::string_view(""));
            if (!card.empty()) {
                // Added at the end, so front() below is the card held longest. A hand of 13 now
                // has 14 until the discard comes back.
                hand_.push_back(card);
                // The card just picked from the deck goes; one from the open pile stays.
                const std::string thrown = command == "PickCard" ? card : hand_.front();
                AfterMs(100 + static_cast<int>(random()() % 400), [this, thrown] {
                    // The turn can end during the wait of 100 to 499 ms, so it is checked again
                    // before throwing.
                    if (onTurn_) {
                        Throw(thrown);
                    }
                });
            }
        }
    } else if (command == "Discard") {
        if (mine) {
            Broadcast("discard", now);
            const auto at =
                std::find(hand_.begin(), hand_.end(), params.GetOr("card", std::string_view("")));
            // Removes one copy only; a second card with the same text stays in the hand.
            if (at != hand_.end()) {
                hand_.erase(at);
            }
            onTurn_ = false;
        }
    } else if (command == "Drop") {
        if (mine) {
            Broadcast("drop", now);
            onTurn_ = false;
            dealtIn_ = false;
        }
    } else if (command == "DeclareStatus") {
        // Needs exactly 13 cards, so a player still holding a picked card doesn't submit.
        // submitted_ limits this to once per hand and is cleared by HandStarted.
        if (mine && dealtIn_ && !submitted_ && hand_.size() == 13) {
            submitted_ = true;
            After([this] {
                realtime::DataObject p;
                // The list has a single element, all the cards joined by commas, built from the
                // hand as it is when the callback runs.
                p.PutUtfStringArray("cards", {Joined(hand_)});
                Send("SubmitCard", p, true);
            });
        }
    } else if (command == "Restart") {
        EndHand();
        // With the flag cleared, a TakeTurn or Throw still waiting does nothing when it fires.
        onTurn_ = false;
        dealtIn_ = false;
    } else if (command == "ActionRefused") {
        const std::string refused = params.GetOr("command", std::string_view(""));
        const std::string message = params.GetOr("message", std::string_view(""));
        Refused(refused, message);
        // Matched on the exact message text, so a change of the server's wording would end this
        // fallback to the open pile.
        if (refused == "PickCard" && message == "No cards are left to pick" && onTurn_) {
            // rfind with position 0 tests for a prefix, so whatever follows "You do not hold"
            // doesn't matter. The retry throws the card held longest.
            Act("pick", "PickOpenCard", realtime::DataObject());
        } else if (refused == "Discard" && onTurn_ && !hand_.empty() &&
                   message.rfind("You do not hold", 0) == 0) {
            Throw(hand_.front());
        }
    }
}

} // namespace load
