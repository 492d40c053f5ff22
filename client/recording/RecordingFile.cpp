/*
 * Turns recorded messages into lines of text and reads them back. EntryLine writes one line,
 * ParseRecording takes a whole text apart, and ReadRecording loads a file, passes its text on and
 * puts the file's name before an error. Reading stops at the first line that is wrong, so the
 * caller gets all the entries or none.
 */
#include "client/recording/RecordingFile.h"

#include "client/recording/Base64.h"
#include "realtime/Codec.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace client::recording {

namespace {

using Result = realtime::Expected<std::vector<Entry>, std::string>;

Result Fail(std::size_t line, const std::string& why) {
    return realtime::MakeUnexpected<std::string>("line " + std::to_string(line) + ": " + why);
}

} // namespace

// A message received at 1500 ms gives "1500 < " and then its payload in base64.
std::string EntryLine(const Entry& entry) {
    const auto payload = realtime::Encode(entry.message);
    return std::to_string(entry.millis) + (entry.direction == Direction::Sent ? " > " : " < ") +
           Base64Encode(payload);
}

Result ParseRecording(std::string_view text) {
    std::vector<Entry> entries;
    std::size_t number = 0;
    std::int64_t last = 0;
    while (!text.empty()) {
        // Looked for before the line is read, so even a header without its line break fails as a
        // cut recording.
        const auto end = text.find('\n');
        if (end == std::string_view::npos)
            return Fail(number + 1, "the last line has no line break (the recording was cut)");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++number;
        // A text with the header alone is a valid recording without entries.
        if (number == 1) {
            if (line != kRecordingHeader)
                return Fail(1, "not a recording: it begins with \"" +
                                   std::string(line.substr(0, 40)) + "\", not \"" +
                                   std::string(kRecordingHeader) + "\"");
            continue;
        }
        Entry entry;
        const char* first = line.data();
        const char* stop = line.data() + line.size();
        const auto [after, error] = std::from_chars(first, stop, entry.millis);
        // from_chars accepts a minus sign and leading zeros, so they are ruled out here: "0"
        // passes, "-5" and "007" do not. The test for `after` comes first because an empty line
        // has no first character to look at.
        const bool digits = after != first && *first != '-' && *first != '+' &&
                            (*first != '0' || after == first + 1);
        // Two messages may share a millisecond, so after 20 another 20 passes and 19 does not. A
        // number too large for the type arrives as an error from from_chars.
        if (error != std::errc{} || !digits || entry.millis < last)
            return Fail(number, "the time is not a count of milliseconds that goes forward");
        last = entry.millis;
        const std::string_view rest(after, static_cast<std::size_t>(stop - after));
        // The size is tested first to keep the three index reads in range. A line with nothing
        // after the direction passes here as an empty payload, and Decode then judges it.
        if (rest.size() < 3 || rest[0] != ' ' || (rest[1] != '>' && rest[1] != '<') ||
            rest[2] != ' ')
            return Fail(number, "the time is followed by \" > \" (sent) or \" < \" (received)");
        entry.direction = rest[1] == '>' ? Direction::Sent : Direction::Received;
        const auto bytes = Base64Decode(rest.substr(3));
        if (!bytes)
            return Fail(number, "the message is not in base64");
        auto message = realtime::Decode(*bytes);
        if (!message)
            return Fail(number, "the message does not decode: " + message.error().message);
        entry.message = std::move(message.value());
        entries.push_back(std::move(entry));
    }
    // Only an empty text leaves the count at 0, as a first line without a break has already
    // failed.
    if (number == 0)
        return Fail(1, "the file is empty");
    return entries;
}

Result ReadRecording(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return realtime::MakeUnexpected<std::string>("cannot open " + file.string());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (in.bad())
        return realtime::MakeUnexpected<std::string>("cannot read " + file.string());
    auto entries = ParseRecording(text);
    if (!entries)
        return realtime::MakeUnexpected<std::string>(file.string() + ", " + entries.error());
    return entries;
}

} // namespace client::recording
