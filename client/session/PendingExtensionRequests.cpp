/*
 * Keeps the requests that still wait for a response in one list, in the order they were added. The
 * Take methods move records out to the caller, so a record is answered at most once. Add does not
 * look for duplicates; the caller asks Contains first.
 */
#include "client/session/PendingExtensionRequests.h"

#include "realtime/Room.h"

#include <algorithm>
#include <utility>

namespace client {

namespace {

// Moves the records that match out of `from`, keeping the order of both lists.
template <class Pred>
std::vector<PendingExtensionRequest> TakeIf(std::vector<PendingExtensionRequest>& from, Pred pred) {
    std::vector<PendingExtensionRequest> taken;
    // Records to keep go to the front: [A, B, C] with only B matching becomes [A, C | B], and
    // `kept` points at B.
    auto kept = std::stable_partition(from.begin(), from.end(),
                                      [&](const PendingExtensionRequest& r) { return !pred(r); });
    std::move(kept, from.end(), std::back_inserter(taken));
    from.erase(kept, from.end());
    return taken;
}

} // namespace

bool PendingExtensionRequests::SameRoom(const RoomPtr& a, const RoomPtr& b) {
    if (!a || !b)
        return !a && !b;
    // Compared by id, so two objects that stand for the same room match.
    return a->id() == b->id();
}

bool PendingExtensionRequests::Contains(std::string_view cmd, const RoomPtr& room) const {
    return std::any_of(requests_.begin(), requests_.end(), [&](const PendingExtensionRequest& r) {
        return r._cmd == cmd && SameRoom(r._room, room);
    });
}

void PendingExtensionRequests::Add(PendingExtensionRequest request) {
    requests_.push_back(std::move(request));
}

std::vector<PendingExtensionRequest> PendingExtensionRequests::TakeMatching(std::string_view cmd,
                                                                            const RoomPtr& room) {
    return TakeIf(requests_, [&](const PendingExtensionRequest& r) {
        return r._cmd == cmd && SameRoom(r._room, room);
    });
}

std::vector<PendingExtensionRequest> PendingExtensionRequests::TakeExpired(double now) {
    return TakeIf(requests_, [&](const PendingExtensionRequest& r) {
        // The limit itself counts: a request sent at 5.0 is taken from 15.0 on.
        return now - r.sentAt >= kTimeoutSeconds;
    });
}

} // namespace client
