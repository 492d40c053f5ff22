#pragma once

namespace client {

// Where a table's seats stand on the screen: position 0 is the bottom centre, the local player's
// place, and the others follow round the table in the server's seat order.
struct SeatRotation {
    // The screen position of server seat `seat` on a table of `seats` seats, when the local player
    // sits at server seat `localSeat` (-1: he only watches, and every seat stands at its number).
    static int Position(int seat, int localSeat, int seats);
};

} // namespace client
