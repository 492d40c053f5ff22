#include "engine/device/WebRequestOperation.h"

#include "engine/device/Device.h"

namespace engine {

WebRequestOperation::WebRequestOperation(WebRequest request) : shared_(std::make_shared<Shared>()) {
    // The callback holds the shared answer, not the operation, so a moved or destroyed
    // operation never receives a write.
    const std::shared_ptr<WebService> service = Device::sharedWeb();
    service_ = service;
    id_ = service->Send(std::move(request), [shared = shared_](WebResponse response) {
        shared->response = std::move(response);
        shared->done = true;
    });
}

WebRequestOperation::~WebRequestOperation() {
    if (shared_ && !shared_->done) {
        if (const std::shared_ptr<WebService> service = service_.lock()) {
            service->Cancel(id_);
        }
    }
}

bool WebRequestOperation::ready() const {
    return shared_->done;
}

WebResponse WebRequestOperation::result() const {
    return shared_->response;
}

} // namespace engine
