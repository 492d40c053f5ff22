#pragma once

#include "client/teenpatti/HandDetailRecord.h"
#include "client/teenpatti/HandDetailWitness.h"

#include <string>

namespace client {

/// What "Verify" says of a past hand, in the player's language.
struct HandDetailVerdict {
    bool holds = false;
    std::string text;
};

/// Recomputes the hand's deck from its revealed seed (client/fairness), checks the seed against
/// the commitment and every card the history shows; with `seen` (what this table showed while
/// the hand ran, nullptr when it did not see the hand dealt) also that the commitment is the
/// one shown before the deal and that the seed deals every card the table showed.
HandDetailVerdict VerifyHandDetail(const HandDetailRecord& record,
                                   const HandDetailWitness::Seen* seen);

} // namespace client
