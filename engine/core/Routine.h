#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

// What a suspended routine waits for. Written by the awaiter, read by the frame loop.
struct Wait {
    enum class Kind : std::uint8_t { Frame, ScaledTime, RealTime, Poll };
    Kind kind = Kind::Frame;
    std::int64_t nanoseconds = 0; // duration when set, deadline once recorded
    bool (*poll)(void*) = nullptr;
    void* context = nullptr;
};

inline constexpr std::uint32_t kNoRecord = 0xffffffffu;

// Records the wait of the routine chain `record`, whose innermost frame is `leaf`.
void SuspendOn(std::uint32_t record, std::coroutine_handle<> leaf, const Wait& wait);

} // namespace detail

// A timed routine: a coroutine returned by a (member) function, started with
// Component::StartCoroutine. Lazy: nothing runs until it is started or awaited. Move-only;
// destroying it destroys the coroutine frame. Inside it, co_await WaitForSeconds,
// WaitForSecondsRealtime, NextFrame, WaitUntil, another Routine (runs it to completion), or
// any object with `bool ready()` (polled once per frame; its `result()` is returned if any).
// Every wait except a nested Routine lasts at least until the next frame.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (auto parent = h.promise().continuation)
                return parent;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct Nested {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) {
            child.promise().continuation = parent;
            child.promise().record = parent.promise().record;
            return child;
        }
        void await_resume() {
            if (child && child.promise().exception)
                std::rethrow_exception(child.promise().exception);
        }
    };

    template <class A> struct Poll {
        A& awaitable;
        bool await_ready() { return false; }
        void await_suspend(Handle h) {
            detail::Wait w;
            w.kind = detail::Wait::Kind::Poll;
            w.poll = [](void* p) { return static_cast<A*>(p)->ready(); };
            w.context = &awaitable;
            detail::SuspendOn(h.promise().record, h, w);
        }
        decltype(auto) await_resume() {
            if constexpr (requires { awaitable.result(); })
                return awaitable.result();
        }
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::uint32_t record = detail::kNoRecord;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // A nested routine runs inside this one; frame awaiters pass through; anything with
        // ready() is polled once per frame.
        template <class A> decltype(auto) await_transform(A&& a) {
            using T = std::remove_cvref_t<A>;
            if constexpr (std::is_same_v<T, Routine>) {
                return NestedOwner<T>{std::move(a)};
            } else if constexpr (requires { T::isFrameAwaiter; }) {
                return std::forward<A>(a);
            } else {
                static_assert(
                    requires(T & t) {
                        { t.ready() } -> std::convertible_to<bool>;
                    },
                    "co_await in a Routine needs a frame awaiter, a Routine or a type with "
                    "ready()");
                return Poll<T>{a};
            }
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

private:
    // Keeps the awaited routine's frame alive for the duration of the co_await.
    template <class R> struct NestedOwner {
        R routine;
        bool await_ready() { return Nested{routine.handle_}.await_ready(); }
        std::coroutine_handle<> await_suspend(Handle parent) {
            return Nested{routine.handle_}.await_suspend(parent);
        }
        void await_resume() { Nested{routine.handle_}.await_resume(); }
    };

    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits the given seconds of scaled game time (Time::time).
struct WaitForSeconds {
    static constexpr bool isFrameAwaiter = true;
    double seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::Wait w;
        w.kind = detail::Wait::Kind::ScaledTime;
        w.nanoseconds = static_cast<std::int64_t>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5));
        detail::SuspendOn(h.promise().record, h, w);
    }
    void await_resume() const {}
};

// Waits the given seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    static constexpr bool isFrameAwaiter = true;
    double seconds = 0;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::Wait w;
        w.kind = detail::Wait::Kind::RealTime;
        w.nanoseconds = static_cast<std::int64_t>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5));
        detail::SuspendOn(h.promise().record, h, w);
    }
    void await_resume() const {}
};

// Waits until the next frame.
struct NextFrame {
    static constexpr bool isFrameAwaiter = true;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h.promise().record, h, detail::Wait{});
    }
    void await_resume() const {}
};

// Waits until the predicate returns true; checked once per frame from the next frame on.
struct WaitUntil {
    static constexpr bool isFrameAwaiter = true;
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        detail::Wait w;
        w.kind = detail::Wait::Kind::Poll;
        w.poll = [](void* p) { return static_cast<WaitUntil*>(p)->predicate(); };
        w.context = this;
        detail::SuspendOn(h.promise().record, h, w);
    }
    void await_resume() const {}
};

} // namespace engine
