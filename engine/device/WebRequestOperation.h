#pragma once

#include "engine/device/WebService.h"

#include <memory>

namespace engine {

// A web request awaited by a routine: `WebResponse r = co_await WebRequestOperation(request);`
// The request is sent through Device::web() when the operation is made; the routine resumes on
// the first frame after the answer arrived. An operation destroyed before its answer (its
// routine was stopped) cancels the request. Frame loop only.
class WebRequestOperation {
public:
    explicit WebRequestOperation(WebRequest request);
    ~WebRequestOperation();
    WebRequestOperation(WebRequestOperation&&) noexcept = default;
    WebRequestOperation& operator=(WebRequestOperation&&) noexcept = default;
    WebRequestOperation(const WebRequestOperation&) = delete;
    WebRequestOperation& operator=(const WebRequestOperation&) = delete;

    bool ready() const;
    // The answer; meaningful once ready().
    WebResponse result() const;

private:
    struct Shared {
        bool done = false;
        WebResponse response;
    };
    std::shared_ptr<Shared> shared_;
    // The service that took the request; a replaced or reset one has nothing left to cancel.
    std::weak_ptr<WebService> service_;
    WebRequestId id_ = 0;
};

} // namespace engine
