/*
 * Checks a past hand in up to two passes and words the outcome for the player. VerifyHandDetail
 * first compares the commitments, then has fairness::VerifyHand check the seed against the cards
 * of the history. If the table witnessed the hand, the same seats are checked again with the cards
 * the table showed. The first failure decides the verdict, and Said maps its kind to a localized
 * text.
 */
#include "client/teenpatti/HandDetailVerify.h"

#include "client/fairness/HandCheck.h"
#include "client/services/Localization.h"

#include <algorithm>
#include <cctype>

namespace client {

namespace {

using fairness::HandVerdict;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

HandDetailVerdict Fails(const std::string& key, const std::vector<std::string>& values = {}) {
    return {false, Localization::GetString(key, values)};
}

HandDetailVerdict Said(const HandVerdict& verdict) {
    switch (verdict.kind) {
    case HandVerdict::Kind::Holds:
        return {true, Localization::GetString("hand_verify_holds")};
    case HandVerdict::Kind::BadSeed:
        return Fails("hand_verify_bad_seed");
    case HandVerdict::Kind::BadCommitment:
        return Fails("hand_verify_bad_commitment");
    case HandVerdict::Kind::CommitmentMismatch:
        return Fails("hand_verify_commitment_mismatch");
    case HandVerdict::Kind::BadSeating:
        return Fails("hand_verify_bad_seating");
    case HandVerdict::Kind::CardMismatch:
        return Fails("hand_verify_card", {verdict.player, std::to_string(verdict.cardIndex),
                                          verdict.shownCard, verdict.dealtCard});
    }
    // Reached only if `kind` holds a value outside the cases above; the hand then counts as
    // failed, not as verified.
    return Fails("hand_verify_bad_seating");
}

fairness::DealtHand Dealt(const HandDetailRecord& record) {
    fairness::DealtHand hand;
    hand.game = fairness::FairGame::TeenPatti;
    hand.seed = record.seed;
    hand.commitment = record.commitment;
    // Seats keep the record's order, which is the order of the deal.
    for (const auto& player : record.playerHandDetail)
        hand.seats.push_back({player.username, player.openCard});
    return hand;
}

} // namespace

HandDetailVerdict VerifyHandDetail(const HandDetailRecord& record,
                                   const HandDetailWitness::Seen* seen) {
    // Compared without regard to case, so "AB12" and "ab12" are the same commitment. This comes
    // first: a seed that fits a swapped commitment proves nothing about the one shown before the
    // deal.
    if (seen && Lower(seen->commitment) != Lower(record.commitment))
        return Fails("hand_verify_commitment_changed");
    fairness::DealtHand hand = Dealt(record);
    // Without a witnessed hand the history's own check is the final word.
    if (const HandVerdict verdict = fairness::VerifyHand(hand); !verdict.holds() || !seen)
        return Said(verdict);
    // The cards the table showed while the hand ran, in the history's deal order.
    std::size_t placed = 0;
    for (auto& seat : hand.seats) {
        const auto it = seen->cards.find(seat.username);
        // A player whose cards the table did not show gets an empty hand, the form the history
        // uses for hidden cards.
        seat.cards = it == seen->cards.end() ? "" : it->second;
        placed += it == seen->cards.end() ? 0 : 1;
    }
    // Fewer placed than seen means the history leaves out a player whose cards were on the table:
    // three seen and two found in the seats fails here.
    if (placed != seen->cards.size())
        return Fails("hand_verify_bad_seating");
    return Said(fairness::VerifyHand(hand));
}

} // namespace client
