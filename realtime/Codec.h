#pragma once

#include "realtime/DataObject.h"
#include "realtime/Expected.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace realtime {

enum class DecodeErrorCode {
    Truncated,
    TrailingBytes,
    UnknownKind,
    BadBool,
    BadVarint,
    IntOutOfRange,
    CountTooLarge,
    KeyTooLong,
    DuplicateKey,
    BadUtf8,
    TooDeep,
    EmptyFrame,
    FrameTooLarge,
    TooManyValues,
};

// Why an encoded object or frame was refused, and where (byte offset within the input).
struct DecodeError {
    DecodeErrorCode code;
    std::string message;
    std::size_t offset = 0;
};

struct DecodeLimits {
    int maxDepth = 32;
    std::size_t maxKeyBytes = 1024;
    // Object members, data_array elements and texts of utf_string_arrays in one object, nested
    // ones included. Memory follows their number far more than the bytes they take on the wire
    // (an empty object takes 2 bytes there), so a frame full of them is refused early. The
    // largest message sent, a join answer listing 106 users with their variables, holds about
    // 28,000.
    std::size_t maxValues = 65536;
    bool validateUtf8 = true;
};

// Appends the binary encoding of `object` (docs/protocol.md, "Encoding") to `out`.
void EncodeTo(const DataObject& object, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Encode(const DataObject& object);

// Decodes exactly one object that fills `bytes`; never reads outside it.
Expected<DataObject, DecodeError> Decode(std::span<const std::uint8_t> bytes,
                                         const DecodeLimits& limits = {});

bool IsValidUtf8(std::string_view text);

} // namespace realtime
