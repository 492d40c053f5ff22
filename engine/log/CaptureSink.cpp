/*
 * Keeps a copy of each log line in memory for tests to query. Debug's lock covers only delivery,
 * so the sink has a mutex of its own to keep readers apart from threads that are still logging.
 */
#include "engine/log/CaptureSink.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace engine {

void CaptureSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can walk it while other threads go on logging.
std::vector<CaptureSink::Entry> CaptureSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// The match is case-sensitive, and an empty fragment matches as soon as one line was logged.
bool CaptureSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

bool CaptureSink::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

int CaptureSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.level == level; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Debug shares ownership of the sink, so it must be removed again in the destructor or it would go
// on recording.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Debug::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() {
    Debug::RemoveSink(sink_);
}

} // namespace engine
