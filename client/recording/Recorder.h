#pragma once

#include "client/recording/RecordingFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace client::recording {

// Writes the messages of the client's connections to one recording file, each with its time
// since the recording began and its secrets masked, line by line as they pass (a crash loses
// at most the message being written). Any thread.
class Recorder {
public:
    // The file is made anew, readable by its owner alone (it holds what the player saw); the
    // error says why it could not be.
    static realtime::Expected<std::shared_ptr<Recorder>, std::string>
    Create(const std::filesystem::path& file);

    void Record(Direction direction, const realtime::DataObject& message);
    // False once a write failed (the disk filled up, say); the error stays for the app to tell.
    bool good() const;
    std::string error() const;

private:
    explicit Recorder(std::ofstream out) : out_(std::move(out)) {}

    mutable std::mutex mutex_;
    std::ofstream out_;
    std::string error_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace client::recording
