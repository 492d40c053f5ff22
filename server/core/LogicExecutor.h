#pragma once

#include <asio.hpp>
#include <type_traits>
#include <utility>

namespace server {

// The executor under the logic strand. Work posted to the strand (blocking.never) runs on the
// logic's own thread, as with the thread's plain executor; work dispatched to it (blocking
// possibly) from any thread runs on that thread at once when the strand is free. A connection
// that hands over a read's messages thus runs them, and writes their answers, on its own
// thread, without waking the logic's thread and waiting for it twice; when the strand is busy,
// the messages wait in it as before, and what waits is run on the logic's thread.
template <typename Inner> class BasicLogicExecutor {
public:
    BasicLogicExecutor(Inner inner, bool runsHere) noexcept
        : inner_(std::move(inner)), runsHere_(runsHere) {}

    template <typename Function> void execute(Function&& function) const {
        if (runsHere_) {
            std::decay_t<Function> local(std::forward<Function>(function));
            local();
            return;
        }
        asio::execution::execute(inner_, std::forward<Function>(function));
    }

    asio::execution::blocking_t query(asio::execution::blocking_t) const noexcept {
        return runsHere_ ? asio::execution::blocking_t(asio::execution::blocking.possibly)
                         : asio::execution::blocking_t(asio::execution::blocking.never);
    }
    BasicLogicExecutor require(asio::execution::blocking_t::never_t) const {
        return {asio::require(inner_, asio::execution::blocking.never), false};
    }
    BasicLogicExecutor require(asio::execution::blocking_t::possibly_t) const {
        return {asio::require(inner_, asio::execution::blocking.never), true};
    }

    // Every other property is the inner executor's: its context, work counting, allocator.
    template <typename Property,
              typename = std::enable_if_t<asio::can_query<const Inner&, Property>::value &&
                                          !std::is_same_v<Property, asio::execution::blocking_t>>>
    decltype(auto) query(const Property& property) const {
        return asio::query(inner_, property);
    }
    template <typename Property,
              typename = std::enable_if_t<
                  asio::can_require<const Inner&, Property>::value &&
                  !std::is_same_v<Property, asio::execution::blocking_t::never_t> &&
                  !std::is_same_v<Property, asio::execution::blocking_t::possibly_t>>>
    auto require(const Property& property) const -> BasicLogicExecutor<
        std::decay_t<typename asio::require_result<const Inner&, Property>::type>> {
        return {asio::require(inner_, property), runsHere_};
    }

    friend bool operator==(const BasicLogicExecutor& a, const BasicLogicExecutor& b) noexcept {
        return a.inner_ == b.inner_ && a.runsHere_ == b.runsHere_;
    }
    friend bool operator!=(const BasicLogicExecutor& a, const BasicLogicExecutor& b) noexcept {
        return !(a == b);
    }

private:
    template <typename> friend class BasicLogicExecutor;

    Inner inner_;
    bool runsHere_;
};

using LogicExecutor = BasicLogicExecutor<asio::io_context::executor_type>;

inline asio::strand<LogicExecutor> MakeLogicStrand(asio::io_context& context) {
    return asio::strand<LogicExecutor>(LogicExecutor(context.get_executor(), false));
}

} // namespace server
