/*
 * Tests whether the configured cards share one suit, jokers aside, and then walks them in number
 * order, spending jokers where neighbouring numbers do not follow on. Get runs the test and logs
 * its result.
 */
#include "client/rummy/ImpureSequence.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace client::rummy {

bool ImpureSequence::BtnClick() {
    // Stays -1 until the first card that is not a joker sets the suit; a list of jokers alone
    // passes the suit check.
    int suit = -1;
    int jokers = 0;
    for (const Card& c : card_) {
        if (c.isJoker)
            ++jokers;
        else if (suit == -1)
            suit = c.cardSuit;
    }
    for (const Card& c : card_)
        if (!c.isJoker && c.cardSuit != suit)
            return false;
    // Reached only when the suits agree; after a failed suit check both lists keep what an earlier
    // call left in them.
    cardList = card_;
    SortedList = card_;
    std::stable_sort(SortedList.begin(), SortedList.end(),
                     [](const Card& a, const Card& b) { return a.cardNum < b.cardNum; });
    int gap = 1;
    for (std::size_t j = 1; j < SortedList.size(); ++j) {
        if (card_[j].isJoker)
            continue;
        while (SortedList[j - 1].cardNum + gap != SortedList[j].cardNum) {
            if (jokers >= 1) {
                --jokers;
                ++gap;
                continue;
            }
            if (SortedList[j].cardNum != SortedList[j - 1].cardNum + 1)
                return false;
            break;
        }
    }
    return true;
}

void ImpureSequence::Get() {
    engine::Debug::Log(BtnClick() ? "impure" : "not impure");
}

} // namespace client::rummy
