/*
 * Drives one connection: reading, writing, keep-alive and closing, with state_ deciding what each
 * step may still do. Reads loop from ReadMore through OnRead and Deliver back to ReadMore; frames
 * from other threads pass through Hand and TakeHandedOver into the write queue, which WriteMore
 * and OnWritten empty in batches. Deadlines share one queue entry, which Reschedule enters and
 * CheckDeadlines acts on. The stream must be set before Open, and the link must be owned by a
 * shared_ptr, since its pending handlers keep it alive. Those handlers may run after the link has
 * closed, so they look at state_ first.
 */
#include "realtime/FramedLink.h"

#include "realtime/FramePool.h"

#include <utility>

namespace realtime {
namespace {

// An idle link holds little; one that streams reads in large pieces.
constexpr std::size_t kSmallestReadRoom = 1024;
constexpr std::size_t kLargestReadRoom = 16 * 1024;
// A buffer emptied that holds more than this many read rooms was grown by a large frame: it is
// given back rather than kept for the life of the link.
constexpr std::size_t kKeptRooms = 4;
// Frames written by one call: enough to empty a burst, few enough to keep memory flat.
constexpr std::size_t kMaxBatch = 64;
constexpr auto kGoodbyeDeadline = std::chrono::seconds(1);

DataObject Message(MessageType type) {
    DataObject message;
    message.PutInt(key::type, static_cast<std::int32_t>(type));
    return message;
}

} // namespace

std::string Millis(std::chrono::milliseconds value) {
    return std::to_string(value.count()) + " ms";
}

FramedLink::FramedLink(asio::any_io_executor executor, Settings settings)
    : executor_(std::move(executor)), settings_(settings), decoder_(settings.maxFrameBytes),
      readRoom_(kSmallestReadRoom) {}

FramedLink::Frame FramedLink::MakeFrame(const DataObject& message, std::size_t maxFrameBytes) {
    return FramePool::Shared().Make(message, maxFrameBytes);
}

void FramedLink::Open() {
    // The ping clock starts here and not in BecomeReady: with a 10 s interval and a handshake of 3
    // s, the first ping is due 7 s after the link is ready.
    lastReceived_ = lastPing_ = Clock::now();
    ReadMore();
    Reschedule();
}

void FramedLink::BecomeReady() {
    // Only an opening link becomes ready, so a late call cannot revive one that is closing.
    if (state_ == State::Opening) {
        state_ = State::Ready;
        Reschedule();
    }
}

void FramedLink::SetPingInterval(std::chrono::milliseconds interval) {
    settings_.pingInterval = interval;
    // A shorter interval moves the entry forward; a longer one takes effect when the present entry
    // comes.
    Reschedule();
}

// ---- reading ----

void FramedLink::ReadMore() {
    if (state_ == State::Closed || paused_ || reading_) {
        return;
    }
    // One read at a time: a second Prepare could move or reallocate the memory the pending read
    // writes into. ResumeReading can get here while a read is still out.
    reading_ = true;
    auto room = decoder_.Prepare(readRoom_);
    CountBufferBytes();
    stream_->AsyncReadSome(asio::buffer(room.data(), room.size()),
                           [self = shared_from_this()](std::error_code error, std::size_t count) {
                               self->OnRead(error, count);
                           });
}

void FramedLink::OnRead(std::error_code error, std::size_t count) {
    reading_ = false;
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        OnFault(error == asio::error::eof ? Fault::PeerClosed : Fault::ReadFailed, error.message());
        return;
    }
    AdaptReadRoom(count);
    // While closing, what arrives is dropped: left uncommitted, the next read overwrites it.
    if (state_ == State::Closing) {
        ReadMore();
        return;
    }
    decoder_.Commit(count);
    const auto now = Clock::now();
    lastReceived_ = now;
    bool completed = false;
    // The state is looked at again for each message because handling one may close the link.
    // Pausing does not end the loop, so frames already buffered are still delivered.
    while (state_ == State::Opening || state_ == State::Ready) {
        const std::size_t before = decoder_.buffered();
        auto next = decoder_.NextMessage();
        if (!next) {
            break;
        }
        if (!*next) {
            OnFault(Fault::Malformed, next->error().message);
            break;
        }
        completed = true;
        // What NextMessage consumed: 904 bytes buffered before and 600 after make a message of
        // 304, header included.
        messageBytes_ = before - decoder_.buffered();
        ReleaseEmptyBuffer();
        if (!Deliver(std::move(next->value()))) {
            break;
        }
    }
    OnReadDone();
    if (decoder_.buffered() == 0) {
        partialFrameSince_.reset();
    } else if (completed || !partialFrameSince_) {
        // After a completed frame the leftover bytes are new, so their clock starts now. If no
        // frame was completed, the older time stays, and a peer that sends a few bytes at a time
        // does not extend its deadline.
        partialFrameSince_ = now;
    }
    // A frame begun has its own deadline.
    Reschedule();
    ReadMore();
}

// Four full reads in a row take the room from 1024 to 16384. At 16384, a read of 4096 or less
// halves it to 8192, and one in between leaves it alone, so the size does not swing with each
// read.
void FramedLink::AdaptReadRoom(std::size_t count) {
    if (count == readRoom_) {
        readRoom_ = std::min(readRoom_ * 2, kLargestReadRoom);
    } else if (count <= readRoom_ / 4) {
        readRoom_ = std::max(readRoom_ / 2, kSmallestReadRoom);
    }
}

// Called before a message is handled, so that whoever hears the answer to it sees the memory
// already given back.
void FramedLink::ReleaseEmptyBuffer() {
    // The buffer must be empty, as a new decoder starts without the old one's bytes. No read is
    // pending at this point, so nothing still writes into the old memory. With a room of 1024, a
    // capacity above 4096 is given back.
    if (decoder_.buffered() == 0 && decoder_.capacity() > kKeptRooms * readRoom_) {
        decoder_ = FrameDecoder(settings_.maxFrameBytes);
        CountBufferBytes();
    }
}

void FramedLink::CountBufferBytes() {
    // The total is shared between links, so only the change since the last count is applied:
    // growth from 1024 to 4096 adds 3072. A closed link counts as zero, which takes back its whole
    // share.
    const std::size_t held = state_ == State::Closed ? 0 : decoder_.capacity();
    if (settings_.bufferBytes && held != countedBytes_) {
        if (held > countedBytes_) {
            settings_.bufferBytes->fetch_add(held - countedBytes_, std::memory_order_relaxed);
        } else {
            settings_.bufferBytes->fetch_sub(countedBytes_ - held, std::memory_order_relaxed);
        }
    }
    countedBytes_ = held;
}

std::optional<FramedLink::Clock::time_point> FramedLink::partialFrameSince() const {
    return paused_ ? std::nullopt : partialFrameSince_;
}

// The keep-alive of a ready link is answered here; everything else goes to the side.
bool FramedLink::Deliver(DataObject message) {
    const auto* type = message.TryGet<std::int32_t>(key::type);
    if (!type) {
        OnFault(Fault::Malformed, "message without an int \"t\"");
        return false;
    }
    // A number that names no known type is not refused here; it reaches OnMessage as it is.
    const auto messageType = static_cast<MessageType>(*type);
    // A pong needs no more work: OnRead has already renewed lastReceived_.
    if (state_ == State::Ready && messageType == MessageType::Pong) {
        return true;
    }
    if (state_ == State::Ready && messageType == MessageType::Ping) {
        DataObject pong = Message(MessageType::Pong);
        // The stamp goes back as it came; a ping without one gets a pong without one.
        if (const auto* stamp = message.Find(key::timestamp)) {
            pong.Put(key::timestamp, *stamp);
        }
        Enqueue(pong);
        return true;
    }
    return OnMessage(messageType, std::move(message));
}

void FramedLink::ResumeReading() {
    if (!paused_ || state_ == State::Closed) {
        return;
    }
    paused_ = false;
    // The silence and partial-frame clocks restart, so the peer is not charged for the pause.
    // Reschedule is needed because the silence deadline was left out while paused, and the link
    // may have no entry for it.
    lastReceived_ = Clock::now();
    if (partialFrameSince_) {
        partialFrameSince_ = lastReceived_;
    }
    Reschedule();
    ReadMore();
}

// ---- writing ----

void FramedLink::Send(Frame frame) {
    Hand(std::move(frame), {});
}

void FramedLink::RunInOrder(std::function<void()> action) {
    Hand(nullptr, std::move(action));
}

void FramedLink::Hand(Frame frame, std::function<void()> action) {
    bool schedule = false;
    {
        std::lock_guard lock(handedMutex_);
        handed_.push_back({std::move(frame), std::move(action)});
        // Only the first item since the last take schedules one; later items join it.
        schedule = !std::exchange(takeScheduled_, true);
    }
    if (schedule) {
        // Outside the lock, because dispatch may run TakeHandedOver at once on this thread, and
        // that locks the same mutex.
        asio::dispatch(executor_, [self = shared_from_this()] { self->TakeHandedOver(); });
    }
}

void FramedLink::TakeHandedOver() {
    std::vector<Handed> taken;
    {
        std::lock_guard lock(handedMutex_);
        // The flag is cleared under the same lock as the swap, so an item handed over afterwards
        // schedules its own take. The actions run unlocked, which lets them call Send or
        // RunInOrder.
        taken.swap(handed_);
        takeScheduled_ = false;
    }
    for (auto& item : taken) {
        if (item.action) {
            // Actions run in whatever state the link is; frames need Ready, looked at for each
            // item because an action before it may have closed the link.
            item.action();
        } else if (state_ == State::Ready) {
            Enqueue(std::move(item.frame));
        }
    }
}

void FramedLink::Enqueue(const DataObject& message) {
    Enqueue(MakeFrame(message, settings_.maxFrameBytes));
}

void FramedLink::Enqueue(Frame frame) {
    if (!frame || state_ == State::Closed) {
        return;
    }
    // queuedBytes_ includes the batch being written. With a limit of 1000 and 900 waiting, a frame
    // of 100 still fits; one of 101 is dropped and reported.
    if (state_ != State::Closing && queuedBytes_ + frame->size() > settings_.maxQueuedBytes) {
        OnFault(Fault::SendQueueFull, "more than " + std::to_string(settings_.maxQueuedBytes) +
                                          " bytes wait to be sent (the peer does not read)");
        return;
    }
    queuedBytes_ += frame->size();
    writeQueue_.push_back(std::move(frame));
    if (writingCount_ == 0) {
        WriteMore();
    }
}

void FramedLink::WriteMore() {
    if (state_ == State::Closed) {
        return;
    }
    if (writeQueue_.empty()) {
        if (state_ == State::Closing) {
            // While closing, an empty queue means the goodbye and the frames before it are
            // written.
            CloseNow("goodbye sent");
        }
        return;
    }
    // 200 waiting frames go out as 64, 64, 64 and 8. They stay in the queue until OnWritten, since
    // the buffers only point at their bytes.
    writingCount_ = std::min(writeQueue_.size(), kMaxBatch);
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(writingCount_);
    for (std::size_t i = 0; i < writingCount_; ++i) {
        buffers.push_back(asio::buffer(*writeQueue_[i]));
    }
    stream_->AsyncWrite(std::move(buffers),
                        [self = shared_from_this()](std::error_code error, std::size_t) {
                            self->OnWritten(error);
                        });
}

void FramedLink::OnWritten(std::error_code error) {
    if (state_ == State::Closed) {
        return;
    }
    if (error) {
        OnFault(Fault::WriteFailed, error.message());
        return;
    }
    // Only the written batch is removed; frames queued during the write are behind it.
    for (std::size_t i = 0; i < writingCount_; ++i) {
        queuedBytes_ -= writeQueue_.front()->size();
        writeQueue_.pop_front();
    }
    // Zero marks the writer idle, which is what lets Enqueue start the next write if the queue is
    // empty now.
    writingCount_ = 0;
    WriteMore();
}

// ---- closing and deadlines ----

void FramedLink::CloseAfter(const DataObject& goodbye) {
    if (state_ == State::Closing || state_ == State::Closed) {
        return;
    }
    // Set before Enqueue, which lifts the byte limit only for a closing link.
    state_ = State::Closing;
    closingSince_ = Clock::now();
    Reschedule();
    Enqueue(goodbye);
    // Reached when the goodbye was too large to become a frame and no write is in flight:
    // WriteMore then finds the queue empty and closes.
    if (writingCount_ == 0) {
        WriteMore();
    }
}

void FramedLink::CloseNow(const std::string& why) {
    if (state_ == State::Closed) {
        return;
    }
    // Set first, so that CountBufferBytes counts zero and a nested CloseNow from the calls below
    // returns at once.
    state_ = State::Closed;
    // Counted as given back now; the memory goes with the link, once no read refers to it.
    CountBufferBytes();
    if (scheduledFor_) {
        settings_.deadlines->Remove(this, *scheduledFor_);
        scheduledFor_.reset();
    }
    if (stream_) {
        stream_->Close();
    }
    OnClosed(why);
}

// On the queue's executor: the link looks at its clock on its own.
void FramedLink::OnDue(Clock::time_point due) {
    asio::dispatch(executor_, [self = shared_from_this(), due] {
        // By now the link may have entered another time: if `due` is 10 s and the entry has moved
        // to 8 s, that one must stay known, or it could not be replaced or removed.
        if (self->scheduledFor_ == due) {
            self->scheduledFor_.reset();
        }
        self->CheckDeadlines();
    });
}

void FramedLink::CheckDeadlines() {
    const auto now = Clock::now();
    // OnTick may close the link, and so may the side's answer to a fault, so each check below
    // looks at the state again.
    OnTick(now);
    if (state_ == State::Ready && !paused_ && now - lastReceived_ >= settings_.silenceTimeout) {
        OnFault(Fault::Silent, Millis(settings_.silenceTimeout));
    }
    if (state_ == State::Ready && settings_.pingInterval.count() > 0 &&
        now - lastPing_ >= settings_.pingInterval) {
        // Counted from now, not from when the ping was due: with a 5 s interval, a look that comes
        // after 12 s sends one ping, not two.
        lastPing_ = now;
        Enqueue(Message(MessageType::Ping));
    }
    if (state_ == State::Closing && now - closingSince_ >= kGoodbyeDeadline) {
        CloseNow("the peer did not take the last message");
    }
    Reschedule();
}

// The conditions here match those in CheckDeadlines; a deadline listed here but not handled there
// would stay in the past and be entered again at each look. Last heard at 100 s with a 15 s limit
// and last pinged at 108 s with a 5 s interval, the result is 113 s.
std::optional<FramedLink::Clock::time_point> FramedLink::NextDeadline() const {
    auto next = NextSideDeadline();
    const auto keepEarliest = [&next](Clock::time_point when) {
        if (!next || when < *next) {
            next = when;
        }
    };
    if (state_ == State::Ready && !paused_) {
        keepEarliest(lastReceived_ + settings_.silenceTimeout);
    }
    if (state_ == State::Ready && settings_.pingInterval.count() > 0) {
        keepEarliest(lastPing_ + settings_.pingInterval);
    }
    if (state_ == State::Closing) {
        keepEarliest(closingSince_ + kGoodbyeDeadline);
    }
    return next;
}

// Only a deadline earlier than the entry moves it: one that moved later (the peer spoke) is
// found when the entry comes, which costs one look instead of a move per message.
void FramedLink::Reschedule() {
    if (state_ == State::Closed) {
        return;
    }
    const auto next = NextDeadline();
    if (!next || (scheduledFor_ && *scheduledFor_ <= *next)) {
        return;
    }
    // Passing the old time replaces that entry, so the link keeps a single one.
    settings_.deadlines->Schedule(shared_from_this(), *next, scheduledFor_);
    scheduledFor_ = next;
}

} // namespace realtime
