/*
 * Counts the places in use per address, keeping an entry only while its count is above zero so
 * that idle addresses take no memory.
 */
#include "server/accounts/WorkBudget.h"

namespace server {

bool WorkBudget::Take(const std::string& address) {
    std::size_t& taken = taken_[address];
    if (taken >= perAddress_) {
        // Reached with a limit of 0, when the lookup above has just created the entry.
        if (taken == 0) {
            taken_.erase(address);
        }
        return false;
    }
    ++taken;
    return true;
}

void WorkBudget::Give(const std::string& address) {
    const auto it = taken_.find(address);
    if (it != taken_.end() && --it->second == 0) {
        taken_.erase(it);
    }
}

} // namespace server
