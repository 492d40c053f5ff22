#pragma once

#include "engine/core/StaticEvent.h"
#include "engine/log/Debug.h"

#include <exception>
#include <string>
#include <type_traits>

namespace client {

/// A process-wide event of the session wrapper. A handler that throws is logged, with what the
/// raise was about, and the remaining handlers still run: one broken screen must not starve the
/// others of a server response. Frame loop only.
template <class... Args> class SFSEvent : public engine::StaticEvent<Args...> {
public:
    using Handler = typename engine::Event<Args...>::Handler;
    /// Names the raise in the log line, e.g. the command of a response.
    using Describe = std::string (*)(const std::remove_cvref_t<Args>&...);

    explicit SFSEvent(const char* name, Describe describe = nullptr)
        : name_(name), describe_(describe) {}

    [[nodiscard]] engine::Subscription Subscribe(Handler handler) {
        return engine::StaticEvent<Args...>::Subscribe(
            [handler = std::move(handler), name = name_, describe = describe_](Args... args) {
                try {
                    handler(args...);
                } catch (const std::exception& e) {
                    Report(name, describe ? describe(args...) : std::string(), e.what());
                } catch (...) {
                    Report(name, describe ? describe(args...) : std::string(),
                           "an exception of unknown type");
                }
            });
    }

private:
    static void Report(const char* name, const std::string& about, const char* what) {
        engine::Debug::LogError(std::string("SFS: a handler of ") + name +
                                (about.empty() ? "" : " for " + about) + " threw: " + what);
    }

    const char* name_;
    Describe describe_;
};

} // namespace client
