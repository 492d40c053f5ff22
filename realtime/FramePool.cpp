/*
 * Builds frames in recycled byte buffers. Make takes an idle buffer or a new one, encodes into it
 * and hands it out under a deleter that gives it back. That deleter shares ownership of the idle
 * list, not of the pool, and the list's mutex lets frames be made and dropped on different
 * threads.
 */
#include "realtime/FramePool.h"

#include "realtime/Frame.h"

namespace realtime {
namespace {

// What a new buffer starts with: most answers fit.
constexpr std::size_t kFirstCapacity = 256;

} // namespace

FramePool& FramePool::Shared() {
    static FramePool pool;
    return pool;
}

FramePool::FramePool() : buffers_(std::make_shared<Buffers>()) {}

std::unique_ptr<std::vector<std::uint8_t>> FramePool::Buffers::Take() {
    {
        std::lock_guard lock(mutex);
        if (!idle.empty()) {
            auto buffer = std::move(idle.back());
            idle.pop_back();
            return buffer;
        }
    }
    auto buffer = std::make_unique<std::vector<std::uint8_t>>();
    buffer->reserve(kFirstCapacity);
    return buffer;
}

void FramePool::Buffers::Give(std::unique_ptr<std::vector<std::uint8_t>> buffer) {
    // Returning here frees the buffer, since the pointer is owned by this call.
    if (buffer->capacity() > kLargestKept) {
        return;
    }
    // Clearing keeps the capacity, and Make relies on an empty buffer because AppendFrame appends.
    buffer->clear();
    std::lock_guard lock(mutex);
    if (idle.size() < kKeptBuffers) {
        idle.push_back(std::move(buffer));
    }
}

std::shared_ptr<const std::vector<std::uint8_t>> FramePool::Make(const DataObject& message,
                                                                 std::size_t maxFrameBytes) {
    auto buffer = buffers_->Take();
    if (!AppendFrame(message, *buffer, maxFrameBytes)) {
        buffers_->Give(std::move(buffer));
        return nullptr;
    }
    return {buffer.release(), [buffers = buffers_](const std::vector<std::uint8_t>* bytes) {
                // The const_cast is valid because the vector was created non-const in Take.
                buffers->Give(std::unique_ptr<std::vector<std::uint8_t>>(
                    const_cast<std::vector<std::uint8_t>*>(bytes)));
            }};
}

std::size_t FramePool::idle() const {
    std::lock_guard lock(buffers_->mutex);
    return buffers_->idle.size();
}

} // namespace realtime
