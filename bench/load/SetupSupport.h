#pragma once

#include "SimPlayer.h"

#include <chrono>
#include <string>

namespace load {

// What the setup's steps share: how long a step took, and what an answer said.
inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Whether the player's latest answer to `command` said "status" true.
inline bool Status(const SimPlayer& player, const std::string& command) {
    const auto* answer = player.Last(command);
    return answer && answer->GetOr("status", false);
}

// The text under `key` of the player's latest answer to `command`.
inline std::string Message(const SimPlayer& player, const std::string& command, const char* key) {
    const auto* answer = player.Last(command);
    return answer ? answer->GetOr(key, std::string_view("")) : "no answer";
}

} // namespace load
