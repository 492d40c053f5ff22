#pragma once

#include "engine/log/LogSink.h"

#include <memory>
#include <string_view>

namespace engine {

// The debug and error log. Thread-safe; lines go to every sink in the order added.
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Leaves only the standard-error sink.
    static void ResetSinks();
};

} // namespace engine
