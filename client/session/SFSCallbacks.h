#pragma once

#include "realtime/DataObject.h"

#include <functional>
#include <memory>
#include <string>

namespace realtime {
class Room;
class User;
} // namespace realtime

namespace client {

/// The realtime client's room and user, shared with it; a room may be absent (zone level).
using RoomPtr = std::shared_ptr<realtime::Room>;
using UserPtr = std::shared_ptr<realtime::User>;

/// Callback shapes of the session wrapper. An empty function is simply not called.
using SuccessCallback = std::function<void()>;
using RoomCallback = std::function<void(RoomPtr room)>;
using ResponseCallback = std::function<void(const realtime::DataObject& params, RoomPtr room)>;
using FailureCallback = std::function<void(const std::string& message)>;

} // namespace client
