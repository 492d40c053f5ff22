#pragma once

#include "server/core/ServerConfig.h"
#include "support/WaitBound.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Collects log lines of the server so that tests can check why something happened.
class LogCapture {
public:
    server::LogSink Sink() {
        return [this](std::string_view line) {
            {
                std::lock_guard lock(mutex_);
                lines_.emplace_back(line);
            }
            changed_.notify_all();
        };
    }
    // Waits (bounded) for a line containing `text`.
    bool WaitFor(std::string_view text,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(kWait)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            for (const auto& line : lines_) {
                if (line.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        });
    }

    // Lines containing `text` so far.
    std::size_t Count(std::string_view text) const {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto& line : lines_) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
};

} // namespace testing_support
