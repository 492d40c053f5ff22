#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 as text fields read and write it: malformed bytes are dropped, never split or kept.
struct Utf8 {
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view codePoints);
    // The text without its malformed bytes.
    static std::string Clean(std::string_view text);
    static std::size_t CodePoints(std::string_view text);
    // Offsets of the code point boundaries next to `offset` in well-formed text.
    static std::size_t Next(std::string_view text, std::size_t offset);
    static std::size_t Previous(std::string_view text, std::size_t offset);
    // The byte offset of the `index`-th code point (the size for an index past the end).
    static std::size_t OffsetOf(std::string_view text, std::size_t index);
    // The longest start of `text` within `maxCodePoints` and `maxBytes` (0: no limit), cut
    // between code points.
    static std::string_view Prefix(std::string_view text, std::size_t maxCodePoints,
                                   std::size_t maxBytes);
};

} // namespace engine
