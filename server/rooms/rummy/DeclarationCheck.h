#pragma once

#include "cards/Card.h"
#include "cards/Result.h"

#include <map>
#include <string>
#include <vector>

namespace server::rooms::rummy {

struct DeclarationVerdict {
    bool valid = false; // the groups would be a valid declaration
    int points = 0;     // what they would count, capped as the table caps a loser's points
};

// The verdict on `groups` (a group list) as the player's declaration after putting `card` (empty:
// none) on the pile: the groups must hold exactly the rest of `hand`. Valid only with the 13
// cards a declaration keeps. The rules and the cap are the table's own.
games::Result<DeclarationVerdict> CheckGroups(const games::Hand& hand,
                                              const std::vector<std::string>& groups,
                                              const std::string& card, int wildRank, int maxPoints);

// How often each player may ask for a verdict: kPerSecond in any one second of the room's clock.
class CheckAllowance {
public:
    static constexpr int kPerSecond = 4;

    // Whether `user` may ask now, counting the asking if so.
    bool Take(const std::string& user);
    // The room's clock moved on by `seconds`.
    void Advance(double seconds);

private:
    double now_ = 0;
    struct Window {
        double start = 0;
        int used = 0;
    };
    std::map<std::string, Window> windows_;
};

} // namespace server::rooms::rummy
