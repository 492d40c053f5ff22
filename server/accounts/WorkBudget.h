#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace server {

// Pieces of slow work (password hashing, token checks) per address, queued or running, so that
// many connections from one place cannot fill the workers' queue and slow everyone else's
// sign-in. One thread (the logic strand).
class WorkBudget {
public:
    explicit WorkBudget(std::size_t perAddress) : perAddress_(perAddress) {}

    // Takes one place for `address`; false when it has none left.
    bool Take(const std::string& address);
    // Gives back a place that Take gave.
    void Give(const std::string& address);

private:
    std::size_t perAddress_;
    std::map<std::string, std::size_t> taken_;
};

} // namespace server
