/*
 * Builds the two forms of a club answer, refusal and success, and sends each to the user who
 * asked. Both add "status" themselves, so callers pass only their own keys. An empty room pointer
 * in the request is passed on as null.
 */
#include "server/clubs/ClubReply.h"

#include "server/core/World.h"

namespace server::clubs {

void Refuse(World& world, const ExtensionRequest& request, const std::string& message,
            realtime::DataObject extra) {
    extra.PutBool("status", false);
    extra.PutUtfString("message", message);
    world.SendExtensionResponse(request.command, extra, request.user, request.room.get());
}

void Answer(World& world, const ExtensionRequest& request, realtime::DataObject answer) {
    answer.PutBool("status", true);
    world.SendExtensionResponse(request.command, answer, request.user, request.room.get());
}

} // namespace server::clubs
