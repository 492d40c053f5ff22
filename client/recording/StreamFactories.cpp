/*
 * Builds the two kinds of stream factory: one wraps a real TCP or TLS stream in a RecordingStream,
 * the other hands out recorded connections in order. The returned closures own what they need, by
 * value or through a shared pointer. A connection that cannot be offered becomes a RefusedStream,
 * not a null pointer, so the failure reaches the client through its connect handler.
 */
#include "client/recording/StreamFactories.h"

#include "client/recording/RecordingStream.h"
#include "realtime/TcpStream.h"
#include "realtime/TlsStream.h"

#include <mutex>

namespace client::recording {

namespace {

// A connection that cannot be made: its connect fails with `error`.
class RefusedStream final : public realtime::Stream {
public:
    RefusedStream(asio::any_io_executor executor, std::error_code error)
        : executor_(std::move(executor)), error_(error) {}

    void AsyncConnect(const asio::ip::tcp::resolver::results_type&,
                      ConnectHandler handler) override {
        // Posted, so the handler does not run inside AsyncConnect. The task holds its own handler
        // and error and does not need the stream to live on.
        asio::post(executor_, [handler = std::move(handler), error = error_] { handler(error); });
    }
    void AsyncReadSome(asio::mutable_buffer, IoHandler handler) override {
        asio::post(executor_,
                   [handler = std::move(handler), error = error_] { handler(error, 0); });
    }
    void AsyncWrite(std::vector<asio::const_buffer>, IoHandler handler) override {
        asio::post(executor_,
                   [handler = std::move(handler), error = error_] { handler(error, 0); });
    }
    void Close() override {}
    std::string RemoteAddress() const override { return ""; }

private:
    asio::any_io_executor executor_;
    std::error_code error_;
};

} // namespace

StreamFactory RecordingStreams(std::shared_ptr<Recorder> recorder,
                               std::function<std::string()> host, realtime::TlsClientSettings tls) {
    return [recorder = std::move(recorder), host = std::move(host), tls = std::move(tls)](
               const asio::any_io_executor& executor) -> std::unique_ptr<realtime::Stream> {
        std::unique_ptr<realtime::Stream> inner;
        // The host is asked for at each connection, so a server chosen after the factory was made
        // still decides between TLS and TCP.
        if (realtime::UsesTls(tls.mode, host())) {
            auto context = realtime::MakeClientTlsContext(tls);
            if (!context)
                return std::make_unique<RefusedStream>(
                    executor, std::make_error_code(std::errc::protocol_not_supported));
            inner = std::make_unique<realtime::TlsStream>(executor, context.value());
        } else {
            inner = std::make_unique<realtime::TcpStream>(executor);
        }
        return std::make_unique<RecordingStream>(std::move(inner), recorder);
    };
}

StreamFactory ReplayStreams(std::vector<ReplayScript> scripts, std::chrono::milliseconds patience) {
    struct Shared {
        std::mutex mutex;
        std::vector<ReplayScript> scripts;
        std::size_t next = 0;
    };
    // Copies of the factory share one list and one position through this pointer; none starts over
    // at the first script.
    auto shared = std::make_shared<Shared>();
    shared->scripts = std::move(scripts);
    return [shared,
            patience](const asio::any_io_executor& executor) -> std::unique_ptr<realtime::Stream> {
        // Held over both the range check and the step of `next`, so two connections made at once
        // cannot get the same script. With two scripts, the third connection is refused.
        std::lock_guard lock(shared->mutex);
        if (shared->next >= shared->scripts.size())
            return std::make_unique<RefusedStream>(
                executor, std::make_error_code(std::errc::connection_refused));
        return std::make_unique<ReplayStream>(executor, shared->scripts[shared->next++], patience);
    };
}

} // namespace client::recording
