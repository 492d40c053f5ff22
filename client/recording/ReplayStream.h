#pragma once

#include "client/recording/RecordingFile.h"
#include "realtime/Frame.h"
#include "realtime/Stream.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace client::recording {

// One recorded connection's server side, as the replay hands it out: each received message
// with the count of the client's messages the recording has before it. Keep-alives are left
// out (the replay answers the client's pings itself).
struct ReplayScript {
    struct Reply {
        std::size_t afterSent = 0;
        std::vector<std::uint8_t> frame;
    };
    std::vector<Reply> replies;

    // The recording cut into its connections (each begins with the client's handshake).
    static std::vector<ReplayScript> FromRecording(const std::vector<Entry>& entries);
};

// Plays one recorded connection back to the client in place of the server. A recorded message
// waits for the client's messages that came before it in the recording, so a client acting as
// it did then sees everything in the same order; one that does not gets it anyway after
// `patience`. The client's messages go nowhere, its pings are answered, and once the recording
// is played the connection stays open and quiet, so the last screen stays. On its executor.
class ReplayStream final : public realtime::Stream {
public:
    ReplayStream(asio::any_io_executor executor, ReplayScript script,
                 std::chrono::milliseconds patience);
    ~ReplayStream() override;

    void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                      ConnectHandler handler) override;
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override;
    void Close() override;
    std::string RemoteAddress() const override { return open_ ? "replay" : ""; }

private:
    void Pump();
    void WaitForClient();

    asio::any_io_executor executor_;
    ReplayScript script_;
    std::chrono::milliseconds patience_;
    std::size_t next_ = 0;
    std::size_t sent_ = 0;
    bool open_ = false;
    bool patienceOver_ = false;
    realtime::FrameDecoder written_;
    std::deque<std::uint8_t> outgoing_;
    // The buffer of the read waiting on `readWake_`, while one waits.
    std::optional<asio::mutable_buffer> readBuffer_;
    std::size_t waitingFor_ = SIZE_MAX;
    asio::steady_timer timer_;
    asio::steady_timer readWake_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace client::recording
