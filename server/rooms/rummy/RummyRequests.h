#pragma once

#include "cards/Result.h"
#include "realtime/DataObject.h"
#include "rummy/RummyCommands.h"

#include <string>
#include <variant>
#include <vector>

namespace server::rooms::rummy {

// "CheckDeclaration": would these groups, without `card`, make a valid declaration and how many
// points would they count.
struct CheckDeclaration {
    std::vector<std::string> cards; // group list
    std::string card;               // the card to go on the pile, or empty
};

using Request = std::variant<games::rummy::Command, CheckDeclaration>;

// Every request a Rummy room answers.
const std::vector<std::string>& RequestCommands();

// The request `command` with `params`, for `user` (the sender's own name, never a key's); a
// missing or mistyped key or an unknown command is the refusal's text.
games::Result<Request> ReadRequest(const std::string& command, const realtime::DataObject& params,
                                   const std::string& user);

} // namespace server::rooms::rummy
