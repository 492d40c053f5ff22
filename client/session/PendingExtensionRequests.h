#pragma once

#include "client/session/SFSCallbacks.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

/// An extension request that waits for the response of its command in its room.
struct PendingExtensionRequest {
    std::string _cmd;
    realtime::DataObject _parameters;
    RoomPtr _room;
    ResponseCallback _sucessCallback;
    FailureCallback _failureCallback;
    /// Unscaled frame time at which the request went out.
    double sentAt = 0;
};

/// The outstanding requests that asked for their response. Records are keyed by command and room
/// (both absent, or rooms of equal id). Callers take records out before calling their callbacks,
/// so a callback may send the same command again. Frame loop only.
class PendingExtensionRequests {
public:
    /// How long a request waits for its response before it fails with "Timeout".
    static constexpr double kTimeoutSeconds = 10.0;

    static bool SameRoom(const RoomPtr& a, const RoomPtr& b);

    /// True while a record holds this command and room: a new request for them is not sent.
    bool Contains(std::string_view cmd, const RoomPtr& room) const;
    void Add(PendingExtensionRequest request);
    /// Removes and returns every record for this command and room, oldest first.
    std::vector<PendingExtensionRequest> TakeMatching(std::string_view cmd, const RoomPtr& room);
    /// Removes and returns every record sent at least kTimeoutSeconds before `now`.
    std::vector<PendingExtensionRequest> TakeExpired(double now);
    /// Removes and returns every record.
    std::vector<PendingExtensionRequest> TakeAll() { return std::exchange(requests_, {}); }
    void Clear() { requests_.clear(); }

    std::size_t size() const { return requests_.size(); }
    bool empty() const { return requests_.empty(); }

private:
    std::vector<PendingExtensionRequest> requests_;
};

} // namespace client
