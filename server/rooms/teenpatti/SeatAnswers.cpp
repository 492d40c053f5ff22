/*
 * Small helpers for answering a player's seat requests: wording the reason, sending the reply to
 * the asking user in the room he asked from, and finding his seat.
 */
#include "server/rooms/teenpatti/SeatAnswers.h"

#include "server/core/World.h"

#include <algorithm>
#include <cctype>

namespace server::rooms::teenpatti {

std::string Sentence(std::string text) {
    if (!text.empty()) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

void Answer(World& world, const ExtensionRequest& request, const std::string& command, bool ok,
            const std::string& text, const char* textKey) {
    realtime::DataObject answer;
    answer.PutBool("status", ok);
    answer.PutUtfString(textKey, text);
    world.SendExtensionResponse(command, answer, request.user, request.room.get());
}

int SeatIndex(const std::vector<std::string>& seats, const std::string& user) {
    const auto it = std::find(seats.begin(), seats.end(), user);
    return it == seats.end() ? -1 : int(it - seats.begin());
}

} // namespace server::rooms::teenpatti
