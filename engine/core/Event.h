#pragma once

#include "engine/core/Subscription.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Multicast event raised in subscription order. A raise walks the handlers present when it
// began and skips those unsubscribed since; handlers may subscribe, unsubscribe, destroy their
// owner or raise again while it runs. Raising allocates nothing. Frame loop only.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (core_)
            core_->KillAll();
    }

    // Adds a handler; it stays subscribed while the returned Subscription lives.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        if (!core_)
            core_ = std::make_shared<Core>();
        auto node = std::make_unique<Node>();
        node->handler = std::move(handler);
        Node* raw = node.get();
        core_->nodes.push_back(std::move(node));
        return Subscription(std::weak_ptr<detail::EventCoreBase>(core_), raw);
    }

    // Raises the event: calls every live handler in subscription order.
    void Invoke(Args... args) {
        if (!core_)
            return;
        std::shared_ptr<Core> core = core_;
        RaiseGuard guard{*core};
        const std::size_t count = core->nodes.size();
        for (std::size_t i = 0; i < count; ++i) {
            Node* node = core->nodes[i].get();
            if (node->alive)
                node->handler(args...);
        }
    }

    // Raises like Invoke, but a handler that throws does not stop the rest: each throw is handed
    // to onThrow(std::exception_ptr) before the next handler runs.
    template <class OnThrow> void InvokeGuarded(OnThrow&& onThrow, Args... args) {
        if (!core_)
            return;
        std::shared_ptr<Core> core = core_;
        RaiseGuard guard{*core};
        const std::size_t count = core->nodes.size();
        for (std::size_t i = 0; i < count; ++i) {
            Node* node = core->nodes[i].get();
            if (!node->alive)
                continue;
            try {
                node->handler(args...);
            } catch (...) {
                onThrow(std::current_exception());
            }
        }
    }

    // Drops every handler (their subscriptions become inert); used by test fixtures.
    void Reset() {
        if (core_) {
            core_->KillAll();
            core_.reset();
        }
    }

    std::size_t subscriberCount() const {
        if (!core_)
            return 0;
        return static_cast<std::size_t>(std::count_if(core_->nodes.begin(), core_->nodes.end(),
                                                      [](const auto& n) { return n->alive; }));
    }

private:
    struct Node : detail::EventNodeBase {
        Handler handler;
    };
    struct Core : detail::EventCoreBase {
        std::vector<std::unique_ptr<Node>> nodes;
        int raising = 0;
        bool dirty = false;

        void Remove(detail::EventNodeBase* node) override {
            node->alive = false;
            if (raising > 0)
                dirty = true;
            else
                Compact();
        }
        void KillAll() {
            for (auto& n : nodes)
                n->alive = false;
            if (raising > 0)
                dirty = true;
            else
                nodes.clear();
        }
        void Compact() {
            std::erase_if(nodes, [](const auto& n) { return !n->alive; });
            dirty = false;
        }
    };
    struct RaiseGuard {
        Core& core;
        explicit RaiseGuard(Core& c) : core(c) { ++core.raising; }
        ~RaiseGuard() {
            if (--core.raising == 0 && core.dirty)
                core.Compact();
        }
    };

    std::shared_ptr<Core> core_;
};

} // namespace engine
