#pragma once

#include <algorithm>
#include <cmath>

namespace server::games {

// A table's whole-second clock: time arrives in any amounts, counters move one tick per whole
// second. Rounded to milliseconds so that many small steps add up to the same ticks as one.
class TableClock {
public:
    // Lets `seconds` pass, calling `tick` at each whole second as it falls due; a tick may
    // Restart the clock.
    template <class Tick> void Advance(double seconds, Tick&& tick) {
        long long ms = std::llround(seconds * 1000.0);
        while (ms > 0) {
            const long long step = std::min(ms, msToTick_);
            msToTick_ -= step;
            ms -= step;
            if (msToTick_ == 0) {
                msToTick_ = 1000;
                tick();
            }
        }
    }

    // The next tick falls a full second from now (a new counter starts).
    void Restart() { msToTick_ = 1000; }

private:
    long long msToTick_ = 1000;
};

// One second of the countdown to a table's next hand: it starts over from `startSeconds` while
// fewer than two players can play. True when the hand should begin.
inline bool CountDownToStart(int& counter, int startSeconds, bool enoughPlayers) {
    if (!enoughPlayers) {
        counter = startSeconds;
        return false;
    }
    if (counter > 0)
        --counter;
    return counter == 0;
}

} // namespace server::games
