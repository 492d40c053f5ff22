/*
 * Checks the reuse of frame buffers. Make encodes a message into a buffer and returns it as a
 * shared frame; when the last owner drops the frame, its buffer goes back to the pool, and idle()
 * tells how many are waiting there. Size and number of kept buffers are bounded, and frames may be
 * dropped on other threads or after the pool is gone.
 */
#include "realtime/FramePool.h"

#include "realtime/Frame.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

using realtime::DataObject;
using realtime::FramePool;

namespace {

DataObject Message(const std::string& text) {
    DataObject message;
    message.PutInt("t", 13);
    message.PutUtfString("m", text);
    return message;
}

// Decodes the frame instead of comparing raw bytes, so leftovers of an earlier, longer message
// would show. A frame that does not decode fails the test and gives an empty text.
std::string TextOf(const std::vector<std::uint8_t>& frame) {
    realtime::FrameDecoder decoder;
    decoder.Append(frame);
    auto next = decoder.NextMessage();
    EXPECT_TRUE(next && *next);
    return next && *next ? next->value().GetUtfString("m") : "";
}

} // namespace

// A dropped frame's buffer carries the next frame, which holds its own bytes and nothing of the
// one before.
TEST(FramePool, ADroppedFramesBufferIsTakenAgainForTheNext) {
    FramePool pool;
    auto first = pool.Make(Message(std::string(100, 'a')), 1 << 20);
    ASSERT_TRUE(first);
    // Kept only to compare addresses; the frame that owns it is dropped on the next line.
    const auto* buffer = first->data();
    first.reset();
    EXPECT_EQ(pool.idle(), 1u);
    auto second = pool.Make(Message("short"), 1 << 20);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->data(), buffer);
    EXPECT_EQ(pool.idle(), 0u);
    EXPECT_EQ(TextOf(*second), "short");
}

TEST(FramePool, KeepsNeitherLargeBuffersNorMoreThanItsBound) {
    FramePool pool;
    // The returned frame is dropped at once, so only its size decides whether the buffer stays.
    pool.Make(Message(std::string(2 * FramePool::kLargestKept, 'x')), 1 << 20).reset();
    EXPECT_EQ(pool.idle(), 0u) << "a large frame's buffer is given back";
    EXPECT_FALSE(pool.Make(Message(std::string(200, 'x')), 64)) << "over the frame limit";
    EXPECT_EQ(pool.idle(), 1u) << "the refused frame's buffer is kept";

    std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> many;
    // All frames are held until the clear below, so none can reuse another's buffer and ten more
    // than the bound come back together.
    for (std::size_t i = 0; i < FramePool::kKeptBuffers + 10; ++i) {
        many.push_back(pool.Make(Message("m"), 1 << 20));
    }
    many.clear();
    EXPECT_EQ(pool.idle(), FramePool::kKeptBuffers);
}

// Frames made on one thread and dropped on others, as the server's are, and a pool gone before
// its frames.
TEST(FramePool, FramesMayBeDroppedOnAnyThreadAndOutliveThePool) {
    auto pool = std::make_unique<FramePool>();
    std::vector<std::vector<std::shared_ptr<const std::vector<std::uint8_t>>>> batches(4);
    for (auto& frames : batches) {
        for (int i = 0; i < 200; ++i) {
            frames.push_back(pool->Make(Message(std::to_string(i)), 1 << 20));
        }
    }
    std::vector<std::thread> droppers;
    for (auto& frames : batches) {
        droppers.emplace_back([&frames] { frames.clear(); });
    }
    for (auto& dropper : droppers) {
        dropper.join();
    }
    // Four batches of 200 buffers, returned by four threads at once, must all be counted. This
    // also needs kKeptBuffers to be at least 800.
    EXPECT_EQ(pool->idle(), 800u);
    auto survivor = pool->Make(Message("late"), 1 << 20);
    pool.reset();
    EXPECT_EQ(TextOf(*survivor), "late");
    // Drops the last frame with its pool already destroyed, so returning the buffer must not
    // depend on the pool object.
    survivor.reset();
}
