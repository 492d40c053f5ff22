#pragma once

#include "client/clubs/ClubExitForm.h"

namespace client {

// The form with which a member leaves the current club ("LeaveClub" with "clubId").
class LeaveClub : public ClubExitForm {
public:
    LeaveClub();
    // Bound to `disbandButton` while active.
    void OnLeaveClub() { Send(); }
};

} // namespace client
