#pragma once

#include "engine/device/WebService.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

namespace engine {

// The web service on libcurl's multi interface: every transfer is moved forward by Poll() on the
// frame loop, so no thread waits for a request and any number can be under way at once.
// The time-out is measured on the clock it is given (the frame loop's real-time clock in the app,
// a virtual clock in tests), so it means the same thing as every other wait of the client.
// Frame loop only.
class CurlWebService final : public WebService {
public:
    struct Options {
        // Seconds from Send() until a request without an answer fails.
        double timeoutSeconds = 10.0;
        // Seconds, monotonic. Empty: the system's steady clock.
        std::function<double()> clock;
        // Larger answers fail instead of filling memory.
        std::size_t maxResponseBytes = 32 * 1024 * 1024;
        // PEM file of the authorities https servers must chain to; empty: the system's store.
        std::string caFile = {};
    };

    CurlWebService();
    explicit CurlWebService(Options options);
    ~CurlWebService() override;
    CurlWebService(const CurlWebService&) = delete;
    CurlWebService& operator=(const CurlWebService&) = delete;

    WebRequestId Send(WebRequest request, Callback done) override;
    void Cancel(WebRequestId id) override;
    void Poll() override;
    std::size_t pendingCount() const override;

    double timeoutSeconds() const { return options_.timeoutSeconds; }
    // Applies to requests sent from now on.
    void timeoutSeconds(double seconds) { options_.timeoutSeconds = seconds; }

    // Sleeps until a transfer has news or `maxWait` has passed; returns at once when nothing is
    // under way. For loops that have nothing else to do between frames.
    void WaitForActivity(std::chrono::milliseconds maxWait);

private:
    struct Transfer;
    struct Finished {
        WebRequestId id;
        WebResponse response;
        Callback done;
    };

    double Now() const;
    void Finish(WebRequestId id, WebResponse response);
    void CollectCompleted();
    void CollectTimedOut();
    void Deliver();

    Options options_;
    void* multi_ = nullptr;
    WebRequestId nextId_ = 1;
    std::unordered_map<WebRequestId, std::unique_ptr<Transfer>> transfers_;
    std::deque<Finished> finished_;
};

} // namespace engine
