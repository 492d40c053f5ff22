#include "client/recording/ReplayStream.h"

#include "realtime/Protocol.h"

#include <algorithm>

namespace client::recording {

namespace {

bool IsKeepAlive(const realtime::DataObject& message) {
    const auto type = message.GetOr(realtime::key::type, std::int32_t{0});
    return type == static_cast<std::int32_t>(realtime::MessageType::Ping) ||
           type == static_cast<std::int32_t>(realtime::MessageType::Pong);
}

bool IsHandshake(const realtime::DataObject& message) {
    return message.GetOr(realtime::key::type, std::int32_t{0}) ==
           static_cast<std::int32_t>(realtime::MessageType::Handshake);
}

} // namespace

std::vector<ReplayScript> ReplayScript::FromRecording(const std::vector<Entry>& entries) {
    std::vector<ReplayScript> scripts;
    std::size_t sent = 0;
    for (const Entry& entry : entries) {
        if (IsKeepAlive(entry.message))
            continue;
        if (entry.direction == Direction::Sent) {
            if (IsHandshake(entry.message) || scripts.empty()) {
                scripts.emplace_back();
                sent = 0;
            }
            ++sent;
            continue;
        }
        if (scripts.empty())
            scripts.emplace_back();
        Reply reply{sent, {}};
        if (realtime::AppendFrame(entry.message, reply.frame))
            scripts.back().replies.push_back(std::move(reply));
    }
    return scripts;
}

ReplayStream::ReplayStream(asio::any_io_executor executor, ReplayScript script,
                           std::chrono::milliseconds patience)
    : executor_(std::move(executor)), script_(std::move(script)), patience_(patience),
      timer_(executor_), readWake_(executor_) {}

// A wait still pending ends as cancelled; one already due finds the stream gone.
ReplayStream::~ReplayStream() {
    alive_.reset();
    timer_.cancel();
}

void ReplayStream::AsyncConnect(const asio::ip::tcp::resolver::results_type&,
                                ConnectHandler handler) {
    open_ = true;
    asio::post(executor_, [handler = std::move(handler)] { handler({}); });
}

void ReplayStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) {
    // The read waits inside asio, on a timer that the data (or the close) cancels: a handler kept
    // in this stream would hold the link that owns the stream, and a client gone without a close
    // would leak them both; asio drops its waiting handlers with its context.
    readBuffer_ = buffer;
    readWake_.expires_at(asio::steady_timer::time_point::max());
    readWake_.async_wait([this, buffer, handler = std::move(handler)](std::error_code) {
        readBuffer_.reset();
        if (!open_) {
            handler(asio::error::operation_aborted, 0);
            return;
        }
        const std::size_t count = std::min(buffer.size(), outgoing_.size());
        std::copy_n(outgoing_.begin(), count, static_cast<std::uint8_t*>(buffer.data()));
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(count));
        handler({}, count);
    });
    Pump();
}

void ReplayStream::AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) {
    std::size_t count = 0;
    for (const auto& buffer : buffers) {
        written_.Append({static_cast<const std::uint8_t*>(buffer.data()), buffer.size()});
        count += buffer.size();
    }
    while (auto message = written_.NextMessage()) {
        if (!*message)
            break;
        const realtime::DataObject& sent = message->value();
        if (sent.GetOr(realtime::key::type, std::int32_t{0}) ==
            static_cast<std::int32_t>(realtime::MessageType::Ping)) {
            realtime::DataObject pong;
            pong.PutInt(realtime::key::type,
                        static_cast<std::int32_t>(realtime::MessageType::Pong));
            if (const auto* stamp = sent.Find(realtime::key::timestamp))
                pong.Put(realtime::key::timestamp, *stamp);
            std::vector<std::uint8_t> frame;
            if (realtime::AppendFrame(pong, frame))
                outgoing_.insert(outgoing_.end(), frame.begin(), frame.end());
        } else if (!IsKeepAlive(sent)) {
            ++sent_;
        }
    }
    asio::post(executor_, [handler = std::move(handler), count] { handler({}, count); });
    Pump();
}

void ReplayStream::Close() {
    open_ = false;
    timer_.cancel();
    readWake_.cancel();
}

void ReplayStream::Pump() {
    if (!open_)
        return;
    while (next_ < script_.replies.size() &&
           (sent_ >= script_.replies[next_].afterSent || patienceOver_)) {
        const auto& frame = script_.replies[next_].frame;
        outgoing_.insert(outgoing_.end(), frame.begin(), frame.end());
        ++next_;
        patienceOver_ = false;
    }
    if (next_ < script_.replies.size() && !patienceOver_)
        WaitForClient();
    if (readBuffer_ && !outgoing_.empty())
        readWake_.cancel();
}

// A client that does not send what it sent then gets the next message once its patience is
// over; the wait starts when the message becomes the next one.
void ReplayStream::WaitForClient() {
    if (waitingFor_ == next_)
        return;
    waitingFor_ = next_;
    // A new expiry cancels the wait for the message before.
    timer_.expires_after(patience_);
    timer_.async_wait(
        [this, alive = std::weak_ptr<int>(alive_), waited = next_](std::error_code error) {
            if (error || alive.expired() || !open_ || next_ != waited)
                return;
            patienceOver_ = true;
            Pump();
        });
}

} // namespace client::recording
