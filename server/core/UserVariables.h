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
// One variable, its name and value as they encode in "uv".
inline constexpr std::size_t kMaxUserVariableBytes = 1024;
inline constexpr std::size_t kMaxUserVariablesBytes = 8 * 1024;
// Memory follows the number of values more than their encoded size (an empty object takes two
// bytes on the wire and a hundred times that in memory), so values are counted too: every
// variable, object member, array element and text of a text array.
inline constexpr std::size_t kMaxUserVariableValues = 256;
// A user whose name is not proved costs nothing to make, so he may keep only a little (the app
// sets "clubId" after signing in, and only a few bytes).
inline constexpr std::size_t kMaxUnprovedUserVariablesBytes = 256;
// One request's changes, removals included, so that their echo always fits in a frame.
inline constexpr std::size_t kMaxUserVariableChangeBytes = 16 * 1024;
inline constexpr int kDeepestVariablesObject = 4;
inline constexpr int kMaxUserVariableDepth =
    realtime::DecodeLimits{}.maxDepth - kDeepestVariablesObject;

// Whether the user's connection has proved his name (User::authenticated()).
enum class NameProof { None, Proved };

// The user's variables once `changes` apply (a null value removes a variable), or the text of
// the refusal. The count and the sizes are those of the result.
realtime::Expected<realtime::DataObject, std::string>
ApplyUserVariables(const realtime::DataObject& current, const realtime::DataObject& changes,
                   NameProof proof);

} // namespace server
