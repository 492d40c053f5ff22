#pragma once

#include "realtime/DataObject.h"

#include <string>

namespace server {

class World;
struct ExtensionRequest;

namespace clubs {

// Every club answer goes back to the asker under the request's command, in its room.

// {"status": false, "message": message}, plus `extra`'s keys.
void Refuse(World& world, const ExtensionRequest& request, const std::string& message,
            realtime::DataObject extra = {});
// {"status": true} with `answer`'s keys.
void Answer(World& world, const ExtensionRequest& request, realtime::DataObject answer = {});

} // namespace clubs
} // namespace server
