#pragma once

#include "server/core/ExtensionRegistry.h"

#include <string>
#include <vector>

namespace server::rooms::teenpatti {

// The engine's reasons are lower-case phrases; the player reads a sentence.
std::string Sentence(std::string text);

// The answer of "selectSeat", "TopUp" or "switchTable": {"status", `textKey`}.
void Answer(World& world, const ExtensionRequest& request, const std::string& command, bool ok,
            const std::string& text, const char* textKey = "message");

// The seat of `user` among the table's seats, or -1.
int SeatIndex(const std::vector<std::string>& seats, const std::string& user);

} // namespace server::rooms::teenpatti
