#pragma once

#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct EventNodeBase {
    bool alive = true;
};
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(EventNodeBase* node) = 0;
};
} // namespace detail

// Keeps one handler subscribed to an Event; unsubscribes when reset or destroyed. Safe to
// outlive the event (then it does nothing). Move-only. Frame loop only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, detail::EventNodeBase* node)
        : core_(std::move(core)), node_(node) {}
    Subscription(Subscription&& other) noexcept
        : core_(std::move(other.core_)), node_(std::exchange(other.node_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            node_ = std::exchange(other.node_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now; a raise in progress skips the handler from here on.
    void Reset() {
        if (node_ == nullptr)
            return;
        if (auto core = core_.lock())
            core->Remove(node_);
        node_ = nullptr;
        core_.reset();
    }
    // True while the handler is subscribed to a live event.
    bool active() const { return node_ != nullptr && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    detail::EventNodeBase* node_ = nullptr;
};

} // namespace engine
