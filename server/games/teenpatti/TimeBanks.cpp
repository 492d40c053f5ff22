/*
 * Lets a player's saved seconds take over at most once a turn, and stores what remains as they
 * run, so that unspent seconds last into his later turns.
 */
#include "teenpatti/TimeBanks.h"

namespace server::games {

bool TimeBanks::TakeOver(const std::string& user, int& counter) {
    if (running_ || Left(user) <= 0)
        return false;
    running_ = true;
    counter = Left(user);
    return true;
}

void TimeBanks::Spent(const std::string& user, int counter) {
    if (const auto it = left_.find(user); running_ && it != left_.end())
        it->second = counter;
}

int TimeBanks::Left(const std::string& user) const {
    const auto it = left_.find(user);
    return it == left_.end() ? 0 : it->second;
}

} // namespace server::games
