#include "client/ui/Delayed.h"

#include "client/ui/CommonMono.h"

namespace client::Delayed {

// The frame keeps the call alive until it has run, so the caller may drop its handle.
engine::Routine PendingCall::Run(std::shared_ptr<PendingCall> call) {
    if (call->delay > 0)
        co_await engine::WaitForSeconds{call->delay};
    // Cleared before the call so that a CancelAction from inside it cannot stop this frame.
    call->cr = {};
    call->Invoke();
}

void PendingCall::CancelAction() {
    if (!cr.running())
        return;
    if (CommonMono* host = host_.get())
        host->StopCoroutine(cr);
    cr = {};
}

void Start(const std::shared_ptr<PendingCall>& call) {
    CommonMono* host = CommonMono::instance();
    call->host_ = host;
    call->cr = host->StartCoroutine(PendingCall::Run(call));
}

std::shared_ptr<Action<>> Function(std::function<void()> function, float delay) {
    auto action = std::make_shared<Action<>>();
    action->function = std::move(function);
    action->delay = delay;
    Start(action);
    return action;
}

} // namespace client::Delayed
