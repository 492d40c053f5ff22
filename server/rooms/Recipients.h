#pragma once

#include "cards/Audience.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace server {
class Room;
class User;
} // namespace server

namespace server::rooms {

// The users of `room` an engine event addressed to `audience` may reach; `dealtIn` tells
// whether a user holds cards in the running hand. Host events reach nobody. This is the one
// place where a hand is kept from those who may not see it.
std::vector<std::shared_ptr<User>>
Recipients(const Room& room, const games::Audience& audience,
           const std::function<bool(const std::string& user)>& dealtIn);

} // namespace server::rooms
