/*
 * Turns objects into length-prefixed frames and cuts a received byte stream back into them.
 * Received bytes enter the decoder's buffer through Prepare and Commit, or by copy through Append,
 * which uses both, and leave through NextFrame, on which NextMessage builds. start_ and end_ bound
 * the bytes not yet consumed: taking a frame only advances start_, and Prepare reclaims the room
 * later. The first error is kept in error_ and ends decoding for that decoder.
 */
#include "realtime/Frame.h"

#include <cstring>

namespace realtime {

Expected<std::size_t, DecodeError>
AppendFrame(const DataObject& object, std::vector<std::uint8_t>& out, std::size_t maxFrameBytes) {
    const std::size_t headerAt = out.size();
    // The header's room comes first so that the object is encoded straight into `out`; its length
    // is known only afterwards.
    out.resize(headerAt + kFrameHeaderBytes);
    EncodeTo(object, out);
    const std::size_t payload = out.size() - headerAt - kFrameHeaderBytes;
    if (payload > maxFrameBytes) {
        out.resize(headerAt);
        return MakeUnexpected(DecodeError{DecodeErrorCode::FrameTooLarge,
                                          "message of " + std::to_string(payload) +
                                              " bytes exceeds the frame limit of " +
                                              std::to_string(maxFrameBytes),
                                          0});
    }
    // A payload of 300 bytes gives the header 0, 0, 1, 44, and the call returns 304.
    out[headerAt] = static_cast<std::uint8_t>(payload >> 24);
    out[headerAt + 1] = static_cast<std::uint8_t>(payload >> 16);
    out[headerAt + 2] = static_cast<std::uint8_t>(payload >> 8);
    out[headerAt + 3] = static_cast<std::uint8_t>(payload);
    return payload + kFrameHeaderBytes;
}

std::span<std::uint8_t> FrameDecoder::Prepare(std::size_t count) {
    // With nothing pending the offsets just go back to the front. Otherwise bytes move only when
    // the tail is too short: with a buffer of 1024, start_ 1000, end_ 1020 and count 100, the 20
    // pending bytes go to the front and 1004 are free behind them. Spans handed out earlier do not
    // survive this or the resize below.
    if (start_ == end_) {
        start_ = end_ = 0;
    } else if (start_ > 0 && buffer_.size() - end_ < count) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (buffer_.size() - end_ < count) {
        buffer_.resize(end_ + count);
    }
    return {buffer_.data() + end_, count};
}

// `count` must not exceed what the last Prepare gave; it is not checked here.
void FrameDecoder::Commit(std::size_t count) {
    end_ += count;
}

void FrameDecoder::Append(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    auto room = Prepare(bytes.size());
    std::memcpy(room.data(), bytes.data(), bytes.size());
    Commit(bytes.size());
}

std::optional<Expected<std::span<const std::uint8_t>, DecodeError>> FrameDecoder::NextFrame() {
    if (error_) {
        return MakeUnexpected(*error_);
    }
    if (end_ - start_ < kFrameHeaderBytes) {
        return std::nullopt;
    }
    const std::uint8_t* header = buffer_.data() + start_;
    const std::size_t length = (std::size_t{header[0]} << 24) | (std::size_t{header[1]} << 16) |
                               (std::size_t{header[2]} << 8) | std::size_t{header[3]};
    if (length == 0) {
        error_ = DecodeError{DecodeErrorCode::EmptyFrame, "frame of length 0", 0};
        return MakeUnexpected(*error_);
    }
    // Checked from the header alone, so an oversized frame is refused before its payload is
    // buffered.
    if (length > maxFrameBytes_) {
        error_ = DecodeError{DecodeErrorCode::FrameTooLarge,
                             "frame of " + std::to_string(length) + " bytes exceeds the limit of " +
                                 std::to_string(maxFrameBytes_),
                             0};
        return MakeUnexpected(*error_);
    }
    // The header stays unconsumed and is read again next time: a length of 300 waits until 304
    // bytes are pending.
    if (end_ - start_ < kFrameHeaderBytes + length) {
        return std::nullopt;
    }
    std::span<const std::uint8_t> payload(buffer_.data() + start_ + kFrameHeaderBytes, length);
    start_ += kFrameHeaderBytes + length;
    return payload;
}

std::optional<Expected<DataObject, DecodeError>> FrameDecoder::NextMessage() {
    auto frame = NextFrame();
    if (!frame) {
        return std::nullopt;
    }
    if (!*frame) {
        return MakeUnexpected(frame->error());
    }
    auto decoded = Decode(frame->value(), limits_);
    if (!decoded) {
        // The frame is already consumed here; keeping the error makes NextFrame repeat it instead
        // of going on to the next frame.
        error_ = decoded.error();
        error_->message = "malformed frame: " + error_->message;
        return MakeUnexpected(*error_);
    }
    return decoded;
}

} // namespace realtime
