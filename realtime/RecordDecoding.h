#pragma once

#include "realtime/DataObject.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace realtime {

// A value that reads but cannot be what the command says (arrays of different lengths, a code
// that is no card): thrown by a record reader, caught by DecodeRecord.
struct MalformedRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class A, class B>
void RequireSameLength(const A& a, const char* keyA, const B& b, const char* keyB) {
    if (a.size() != b.size())
        throw MalformedRecord(std::string("\"") + keyA + "\" holds " + std::to_string(a.size()) +
                              " entries and \"" + keyB + "\" " + std::to_string(b.size()));
}

// What decoding one response gave: its record, or (for a known command whose values do not
// read) why not. A command the readers do not know gives neither.
template <class Message> struct DecodeResult {
    std::optional<Message> message;
    std::string error;
};

// A reader per command name; the names are compared exactly.
template <class Message>
using RecordReaders = std::map<std::string, std::function<Message(const DataObject&)>, std::less<>>;

// Reads `params` with the reader of `cmd`. Never throws: a missing key, a wrong kind or a
// malformed value becomes the result's error, naming the command.
template <class Message>
DecodeResult<Message> DecodeRecord(const RecordReaders<Message>& readers, const std::string& cmd,
                                   const DataObject& params) {
    const auto reader = readers.find(cmd);
    if (reader == readers.end())
        return {};
    try {
        return {reader->second(params), ""};
    } catch (const std::exception& e) {
        return {std::nullopt, "\"" + cmd + "\": " + e.what()};
    }
}

} // namespace realtime
