#pragma once

#include "realtime/DataObject.h"
#include "realtime/Expected.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace client::recording {

// Who sent a recorded message: the client (to the server) or the server (to the client).
enum class Direction { Sent, Received };

// One message as the client sent or received it, `millis` after the recording began.
struct Entry {
    std::int64_t millis = 0;
    Direction direction = Direction::Sent;
    realtime::DataObject message;
};

// The file (docs/recording.md): a first line "marigolds-recording 1", then one line per message:
// milliseconds, ">" (sent) or "<" (received), and the message's encoded payload in base64.
inline constexpr std::string_view kRecordingHeader = "marigolds-recording 1";

// One message's line, without its line break.
std::string EntryLine(const Entry& entry);

// A whole recording read from text; the error names the line that is wrong and why.
realtime::Expected<std::vector<Entry>, std::string> ParseRecording(std::string_view text);
realtime::Expected<std::vector<Entry>, std::string>
ReadRecording(const std::filesystem::path& file);

} // namespace client::recording
