#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Receives every log line. Called under the log's lock, from any thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// "W " / "E " prefixed lines on standard error; the default sink.
class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

} // namespace engine
