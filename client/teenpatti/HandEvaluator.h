#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace client {

// Diagnostic hand comparison: when it becomes active it compares its players card position by
// card position (plain numbers, suits ignored) and writes the outcome to the debug log. The
// server decides every real hand; nothing reads this result.
class HandEvaluator : public engine::Component {
public:
    struct Player {
        std::string name;
        std::vector<std::int32_t> cardNum; // compared in this order, at least three
        std::vector<std::int32_t> suit;    // not used by the comparison

        // The record as the winner lines show it: name, card numbers and suits.
        std::string ToString() const;
    };

    // Set up in the scene.
    std::vector<Player> player;

    // Compares `players` and writes the debug lines of each step; returns nothing.
    static void CardLogic(const std::vector<Player>& players);

protected:
    void OnEnable() override;
};

} // namespace client
