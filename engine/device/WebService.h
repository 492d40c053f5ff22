#pragma once

#include "engine/device/WebRequest.h"

#include <cstdint>
#include <functional>

namespace engine {

using WebRequestId = std::uint64_t;

// Sends web requests without blocking the frame loop. Answers are delivered from Poll(), so
// every callback runs on the frame loop. Frame loop only.
class WebService {
public:
    using Callback = std::function<void(WebResponse)>;

    virtual ~WebService() = default;

    // Starts the request at once; `done` is called exactly once from a later Poll(), unless the
    // request is cancelled first.
    virtual WebRequestId Send(WebRequest request, Callback done) = 0;
    // Drops a request under way; its callback is never called. Unknown ids are ignored.
    virtual void Cancel(WebRequestId id) = 0;
    // Moves every transfer forward and delivers the answers that are complete.
    virtual void Poll() = 0;
    // Requests sent and not yet answered or cancelled.
    virtual std::size_t pendingCount() const = 0;
};

} // namespace engine
