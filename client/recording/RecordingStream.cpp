/*
 * Passes calls on to another stream and shows the bytes going by to two frame decoders, one for
 * each direction. Reads and writes need not match frames, so a decoder keeps its state between
 * calls, and a message is recorded in the call that completes it. Connecting, closing and the
 * address are simply forwarded.
 */
#include "client/recording/RecordingStream.h"

namespace client::recording {

RecordingStream::RecordingStream(std::unique_ptr<realtime::Stream> inner,
                                 std::shared_ptr<Recorder> recorder)
    : inner_(std::move(inner)), recorder_(std::move(recorder)) {}

void RecordingStream::AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                                   ConnectHandler handler) {
    inner_->AsyncConnect(endpoints, std::move(handler));
}

void RecordingStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) {
    inner_->AsyncReadSome(buffer, [this, buffer, handler = std::move(handler)](
                                      std::error_code error, std::size_t count) {
        // The bytes are taken before the handler runs, since the caller may reuse the buffer from
        // then on. This callback uses `this`, so the stream has to live until the read has ended.
        received_.Append({static_cast<const std::uint8_t*>(buffer.data()), count});
        Pass(received_, Direction::Received);
        handler(error, count);
    });
}

void RecordingStream::AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) {
    // Read here because the list is moved into the inner call below. A sent message is therefore
    // recorded when its write is requested, whether or not that write succeeds.
    for (const auto& buffer : buffers)
        sent_.Append({static_cast<const std::uint8_t*>(buffer.data()), buffer.size()});
    Pass(sent_, Direction::Sent);
    inner_->AsyncWrite(std::move(buffers), std::move(handler));
}

void RecordingStream::Close() {
    inner_->Close();
}

std::string RecordingStream::RemoteAddress() const {
    return inner_->RemoteAddress();
}

void RecordingStream::Pass(realtime::FrameDecoder& frames, Direction direction) {
    // There are two results to tell apart: nothing at all ends the loop until more bytes come, and
    // a result without a value is an error, which has no message to record.
    while (auto message = frames.NextMessage()) {
        if (!*message)
            return;
        recorder_->Record(direction, message->value());
    }
}

} // namespace client::recording
