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
