#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace client {

class CommonMono;

// Calls a function after a delay of scaled game time, on the CommonMono host:
//   auto pending = Delayed::Function([] { ... }, 2.0f);
//   pending->CancelAction();
// A delay of 0 or less calls the function before Function returns. The returned action may be
// dropped; the call still happens. Frame loop only.
namespace Delayed {

// What every pending call has, whatever it captured.
class PendingCall {
public:
    virtual ~PendingCall() = default;

    // The running routine; reads false once the call has run or been cancelled.
    engine::Coroutine cr;
    // Seconds of scaled game time before the call.
    float delay = 0;

    // Stops the routine if the call has not run yet; otherwise does nothing.
    void CancelAction();

protected:
    virtual void Invoke() = 0;

private:
    friend void Start(const std::shared_ptr<PendingCall>& call);
    static engine::Routine Run(std::shared_ptr<PendingCall> call);
    engine::Ref<CommonMono> host_;
};

// Starts the call's routine on the CommonMono host.
void Start(const std::shared_ptr<PendingCall>& call);

template <class... Params> class Action;

// A pending call with no arguments.
template <> class Action<> : public PendingCall {
public:
    std::function<void()> function;

protected:
    void Invoke() override {
        if (function)
            function();
    }
};

// A pending call with one argument captured at creation.
template <class T> class Action<T> : public PendingCall {
public:
    std::function<void(T)> function;
    T param{};

protected:
    void Invoke() override {
        if (function)
            function(param);
    }
};

// A pending call with two arguments captured at creation.
template <class T1, class T2> class Action<T1, T2> : public PendingCall {
public:
    std::function<void(T1, T2)> function;
    T1 param1{};
    T2 param2{};

protected:
    void Invoke() override {
        if (function)
            function(param1, param2);
    }
};

// A pending call with three arguments captured at creation.
template <class T1, class T2, class T3> class Action<T1, T2, T3> : public PendingCall {
public:
    std::function<void(T1, T2, T3)> function;
    T1 param1{};
    T2 param2{};
    T3 param3{};

protected:
    void Invoke() override {
        if (function)
            function(param1, param2, param3);
    }
};

// Creates the pending call, starts it at once and returns it.
std::shared_ptr<Action<>> Function(std::function<void()> function, float delay);

template <class T>
std::shared_ptr<Action<T>> Function(std::type_identity_t<std::function<void(T)>> function, T param,
                                    float delay) {
    auto action = std::make_shared<Action<T>>();
    action->function = std::move(function);
    action->param = std::move(param);
    action->delay = delay;
    Start(action);
    return action;
}

template <class T1, class T2>
std::shared_ptr<Action<T1, T2>> Function(std::type_identity_t<std::function<void(T1, T2)>> function,
                                         T1 param1, T2 param2, float delay) {
    auto action = std::make_shared<Action<T1, T2>>();
    action->function = std::move(function);
    action->param1 = std::move(param1);
    action->param2 = std::move(param2);
    action->delay = delay;
    Start(action);
    return action;
}

template <class T1, class T2, class T3>
std::shared_ptr<Action<T1, T2, T3>>
Function(std::type_identity_t<std::function<void(T1, T2, T3)>> function, T1 param1, T2 param2,
         T3 param3, float delay) {
    auto action = std::make_shared<Action<T1, T2, T3>>();
    action->function = std::move(function);
    action->param1 = std::move(param1);
    action->param2 = std::move(param2);
    action->param3 = std::move(param3);
    action->delay = delay;
    Start(action);
    return action;
}

} // namespace Delayed
} // namespace client
