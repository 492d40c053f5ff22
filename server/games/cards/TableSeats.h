#pragma once

#include "cards/ChipLedger.h"
#include "cards/TableEvents.h"

#include <string>
#include <vector>

namespace server::games {

// Seat helpers both tables share; `Seat` is a table's own seat struct with a `user` ("" when
// the seat is free).

// The seat `user` holds, or the first free seat for "", or -1.
template <class Seat> int SeatOf(const std::vector<Seat>& seats, const std::string& user) {
    for (size_t i = 0; i < seats.size(); ++i)
        if (seats[i].user == user)
            return int(i);
    return -1;
}

// Frees a seat and takes its player's chips off the table; returns the release to report.
template <class Seat>
ChipsReleased VacateSeat(std::vector<Seat>& seats, int seat, ChipLedger& ledger) {
    const std::string user = seats[size_t(seat)].user;
    const Chips amount = ledger.WithdrawAll(user);
    seats[size_t(seat)] = Seat{};
    return ChipsReleased{user, amount};
}

} // namespace server::games
