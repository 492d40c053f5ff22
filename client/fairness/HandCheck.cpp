/*
 * Checks a finished hand against its revealed seed and returns the first failure found. The seed
 * and commitment are validated and compared first, then the deck is rebuilt from the seed and the
 * number of players is checked against its size. Only after that are the shown cards compared,
 * seat by seat, with the deck positions they were dealt from, followed by Rummy's two extra cards.
 * Cards that were not shown are skipped, not counted as failures.
 */
#include "client/fairness/HandCheck.h"

#include <cctype>

namespace client::fairness {
namespace {

using Kind = HandVerdict::Kind;

// Leaves the player, index and card fields empty or 0, for verdicts that concern no single card.
HandVerdict Verdict(Kind kind, std::string reason) {
    return {kind, std::move(reason), {}, 0, {}, {}};
}

HandVerdict Mismatch(std::string reason, std::string player, int index, std::string shown,
                     std::string dealt) {
    return {Kind::CardMismatch, std::move(reason), std::move(player), index,
            std::move(shown),   std::move(dealt)};
}

std::vector<std::string> SplitCards(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t start = 0;
    // Empty parts are kept, because a part's place is the card's number: ",," gives three empty
    // strings and "14_1,,2_4" keeps "2_4" third.
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool IsHex64(const std::string& text) {
    if (text.size() != 64)
        return false;
    // The character is taken as unsigned because std::isxdigit is undefined for negative values
    // other than EOF.
    for (unsigned char c : text)
        if (!std::isxdigit(c))
            return false;
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A seat without a name is called by its place, counted from 1.
std::string Who(const DealtSeat& seat, size_t index) {
    return seat.username.empty() ? "player " + std::to_string(index + 1) : seat.username;
}

} // namespace

HandVerdict VerifyHand(const DealtHand& hand) {
    const auto seed = ParseSeed(hand.seed);
    if (!seed)
        return Verdict(Kind::BadSeed, "The revealed seed is not 64 hexadecimal digits");
    if (!IsHex64(hand.commitment))
        return Verdict(Kind::BadCommitment, "The commitment is not 64 hexadecimal digits");
    // SeedCommitment writes lower-case digits, so the given commitment is lowered first and its
    // letter case does not matter.
    if (SeedCommitment(*seed) != Lower(hand.commitment))
        return Verdict(Kind::CommitmentMismatch,
                       "The revealed seed is not the one committed to before the deal");

    const bool rummy = hand.game == FairGame::Rummy;
    const size_t each = rummy ? 13 : 3;
    const size_t players = hand.seats.size();
    const FairDeck deck(hand.game, *seed);
    const size_t extras = rummy ? 2 : 0;
    // Keeps the deck indexes below in range. Teen Patti allows up to 52 / 3 = 17 players, and
    // Rummy (104 - 2) / 13 = 7, since two cards are set aside.
    if (players < 2 || players * each + extras > deck.cards().size())
        return Verdict(Kind::BadSeating, "A deal has 2 to " +
                                             std::to_string((deck.cards().size() - extras) / each) +
                                             " players, not " + std::to_string(players));
    for (size_t p = 0; p < players; ++p) {
        const std::vector<std::string> shown = SplitCards(hand.seats[p].cards);
        // An empty hand string means that nothing was shown and passes; any other must have a part
        // for each card, hidden ones included.
        if (!shown.empty() && shown.size() != each)
            return Verdict(Kind::BadSeating, Who(hand.seats[p], p) + " shows " +
                                                 std::to_string(shown.size()) + " cards, not " +
                                                 std::to_string(each));
        for (size_t r = 0; r < shown.size(); ++r) {
            // Cards go round the table one at a time: with 3 players, the second player's second
            // card (p = 1, r = 1) is at 1 * 3 + 1 = 4.
            const std::string& dealt = deck.cards()[r * players + p];
            if (!shown[r].empty() && shown[r] != dealt)
                return Mismatch(Who(hand.seats[p], p) + "'s card " + std::to_string(r + 1) +
                                    " was " + shown[r] + ", but the seed deals " + dealt,
                                Who(hand.seats[p], p), int(r + 1), shown[r], dealt);
        }
    }
    if (rummy) {
        const std::pair<const std::string*, const char*> extra[] = {
            {&hand.jokerCard, "The wild joker"}, {&hand.openCard, "The open card"}};
        for (size_t k = 0; k < 2; ++k) {
            // The extras follow the last dealt card, joker first: with 2 players they are at 26
            // and 27.
            const std::string& dealt = deck.cards()[players * each + k];
            if (!extra[k].first->empty() && *extra[k].first != dealt)
                return Mismatch(std::string(extra[k].second) + " was " + *extra[k].first +
                                    ", but the seed deals " + dealt,
                                {}, 0, *extra[k].first, dealt);
        }
    }
    // This is also reached when no card was shown, and then rests on the seed, commitment and
    // player count alone.
    return Verdict(Kind::Holds, "The deal follows from its seed, and the seed is the one "
                                "committed to before the deal");
}

} // namespace client::fairness
