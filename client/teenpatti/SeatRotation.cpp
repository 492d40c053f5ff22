/*
 * Rotates server seat numbers so that the local player's lands on 0.
 */
#include "client/teenpatti/SeatRotation.h"

namespace client {

int SeatRotation::Position(int seat, int localSeat, int seats) {
    if (localSeat < 0 || seats <= 0)
        return seat;
    // C++ remainders keep the dividend's sign, so `seats` is added before the second `%`. With 5
    // seats, seat 1 seen from seat 3 gives -2, then 3, and position 3.
    return ((seat - localSeat) % seats + seats) % seats;
}

} // namespace client
