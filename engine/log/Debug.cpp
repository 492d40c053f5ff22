/*
 * Hands each log line to the registered sinks while holding one mutex, which also guards changes
 * to the list. Lines from several threads thus reach a sink one after another.
 */
#include "engine/log/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Sinks {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> list{std::make_shared<StderrSink>()};
};
// Built on first use, so logging from another file's static initialiser already finds the
// standard-error sink.
Sinks& sinks() {
    static Sinks s;
    return s;
}
} // namespace

void StderrSink::Write(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "E " : level == LogLevel::Warning ? "W " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    Sinks& s = sinks();
    // The mutex is not recursive: a sink's Write must not log or change the sinks.
    std::lock_guard lock(s.mutex);
    for (auto& sink : s.list)
        sink->Write(level, text);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.list.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    // Once this returns, no Debug::Write is still running in the sink, as the lock had to be free
    // first.
    std::erase(s.list, sink);
}

void Debug::ResetSinks() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.list.clear();
    s.list.push_back(std::make_shared<StderrSink>());
}

} // namespace engine
