// Plays a hostile server to the realtime client: after a good handshake answer, arbitrary bytes
// arrive in chunks sized by the first input byte, through the framed link into the client's
// model and its events. Whatever comes, the client ends with a lost connection and throws
// nothing out of ProcessEvents.
#include "realtime/Client.h"
#include "realtime/NetworkThread.h"
#include "realtime/Protocol.h"

#include <chrono>
#include <cstdlib>

namespace {

// The server's side of the stream, scripted: serves `bytes` chunk by chunk, then the end;
// takes every write.
class ScriptedStream final : public realtime::Stream {
public:
    ScriptedStream(asio::any_io_executor executor, std::vector<std::uint8_t> bytes,
                   std::size_t chunk)
        : executor_(std::move(executor)), bytes_(std::move(bytes)), chunk_(chunk) {}

    void AsyncConnect(const asio::ip::tcp::resolver::results_type&,
                      ConnectHandler handler) override {
        asio::post(executor_, [handler = std::move(handler)] { handler({}); });
    }
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override {
        const std::size_t count = std::min({chunk_, buffer.size(), bytes_.size() - at_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count,
                    static_cast<std::uint8_t*>(buffer.data()));
        at_ += count;
        const std::error_code error = count == 0 ? asio::error::eof : std::error_code();
        asio::post(executor_,
                   [handler = std::move(handler), error, count] { handler(error, count); });
    }
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override {
        const std::size_t count = asio::buffer_size(buffers);
        asio::post(executor_, [handler = std::move(handler), count] { handler({}, count); });
    }
    void Close() override {}
    std::string RemoteAddress() const override { return "fuzz:0"; }

private:
    asio::any_io_executor executor_;
    std::vector<std::uint8_t> bytes_;
    std::size_t chunk_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const auto network = std::make_shared<realtime::NetworkThread>();
    realtime::DataObject ok;
    ok.PutInt(realtime::key::type, static_cast<std::int32_t>(realtime::MessageType::HandshakeOk));
    std::vector<std::uint8_t> bytes;
    realtime::AppendFrame(ok, bytes);
    bytes.insert(bytes.end(), data + 1, data + size);
    const std::size_t chunk = 1 + data[0] % 64;

    realtime::ClientOptions options;
    options.network = network;
    options.streamFactory = [&bytes, chunk](const asio::any_io_executor& executor) {
        return std::make_unique<ScriptedStream>(executor, bytes, chunk);
    };
    realtime::Client client(options);
    bool over = false;
    client.AddEventListener(realtime::ClientEventType::ConnectionLost,
                            [&](const realtime::ClientEvent&) { over = true; });
    client.AddEventListener(realtime::ClientEventType::Connection,
                            [&](const realtime::ClientEvent& event) { over = !event.success; });
    client.Connect("127.0.0.1", 9933);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!over) {
        if (std::chrono::steady_clock::now() >= deadline) {
            std::abort();
        }
        client.WaitForEvents(std::chrono::milliseconds(10));
        client.ProcessEvents();
    }
    return 0;
}
