#pragma once

#include "realtime/Codec.h"
#include "realtime/DataObject.h"
#include "realtime/Expected.h"

#include <cstddef>
#include <string>

namespace server {

// What a user's variables may be, bounded by the messages that carry them: a room join answer
// lists every user of the room with his variables, four levels down ("rm", "ul", the user,
// "uv"), so an accepted set never makes that answer too deep for a conforming client and, in
// the default rooms (at most 106 users), never larger than the default frame limit.
inline constexpr std::size_t kMaxUserVariables = 100;
inline constexpr std::size_t kMaxUserVariableNameBytes = 64;
inline constexpr std::size_t kMaxUserVariablesBytes = 8 * 1024;
// One request's changes, removals included, so that their echo always fits in a frame.
inline constexpr std::size_t kMaxUserVariableChangeBytes = 16 * 1024;
inline constexpr int kDeepestVariablesObject = 4;
inline constexpr int kMaxUserVariableDepth =
    realtime::DecodeLimits{}.maxDepth - kDeepestVariablesObject;

// The user's variables once `changes` apply (a null value removes a variable), or the text of
// the refusal. The count and the size are those of the result.
realtime::Expected<realtime::DataObject, std::string>
ApplyUserVariables(const realtime::DataObject& current, const realtime::DataObject& changes);

} // namespace server
