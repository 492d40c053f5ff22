#pragma once

#include "client/clubs/ClubExitForm.h"

namespace client {

// The form with which the manager disbands the current club ("DisbandClub" with "id").
class DisbandClub : public ClubExitForm {
public:
    DisbandClub();
    // Bound to `disbandButton` while active.
    void OnDisbandClub() { Send(); }
};

} // namespace client
