#pragma once

#include "client/recording/Recorder.h"
#include "realtime/Frame.h"
#include "realtime/Stream.h"

#include <memory>

namespace client::recording {

// The client's byte stream with a recorder listening: every frame written and every frame read
// goes to the recorder as its message, as the bytes pass; the bytes themselves pass unchanged.
// Runs on the stream's executor, as the stream it wraps.
class RecordingStream final : public realtime::Stream {
public:
    RecordingStream(std::unique_ptr<realtime::Stream> inner, std::shared_ptr<Recorder> recorder);

    void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                      ConnectHandler handler) override;
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override;
    void Close() override;
    std::string RemoteAddress() const override;

private:
    // The frames now complete in `frames`, to the recorder. A stream out of step is not
    // followed further: the link closes it anyway.
    void Pass(realtime::FrameDecoder& frames, Direction direction);

    std::unique_ptr<realtime::Stream> inner_;
    std::shared_ptr<Recorder> recorder_;
    realtime::FrameDecoder sent_;
    realtime::FrameDecoder received_;
};

} // namespace client::recording
