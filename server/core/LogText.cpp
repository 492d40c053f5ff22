/*
 * Makes text fit for a log line by walking it one UTF-8 sequence at a time. DecodeOne measures the
 * next sequence, NeedsEscape judges its code point, and EscapeLogText copies it or writes it in
 * hex. EscapingLogSink wraps a sink so that each line takes this path first.
 */
#include "server/core/LogText.h"

#include <cstdint>
#include <iostream>

namespace server {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence at the start of `text` and its length, or
// a length of 0 when the first byte starts no such sequence (overlong forms, surrogates and
// code points past U+10FFFF are not well-formed).
std::pair<char32_t, std::size_t> DecodeOne(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Needs non-empty text, since the first byte is read without a check.
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t point = 0;
    // The range allowed for the second byte. Some leads narrow it: E0 and F0 raise the lower end
    // to shut out overlong forms, ED lowers the upper end to shut out surrogates, and F4 lowers it
    // to stop at U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 0};
    }
    // The size is tested first, so a sequence cut off by the end of the text is never read past
    // it.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(byte(i))) {
            return {0, 0};
        }
        // Each continuation byte adds six bits: E2 80 A8 goes from 0x2 to 0x80 to 0x2028, the line
        // separator.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    return {point, length};
}

bool NeedsEscape(char32_t point) {
    const bool control = point < 0x20 || (point >= 0x7F && point <= 0x9F);
    const bool separator = point == 0x2028 || point == 0x2029;
    const bool bidiOverride =
        (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
    return control || separator || bidiOverride;
}

void AppendHex(std::string& out, std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
    }
}

} // namespace

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto [point, length] = DecodeOne(text);
        // Only one byte is consumed, so decoding resumes at the very next byte and a valid
        // character after a bad byte is kept.
        if (length == 0) {
            out += "\\x";
            AppendHex(out, static_cast<unsigned char>(text.front()), 2);
            text.remove_prefix(1);
            continue;
        }
        if (!NeedsEscape(point)) {
            out.append(text.substr(0, length));
        } else if (point <= 0x7F) {
            out += "\\x";
            AppendHex(out, point, 2);
        } else {
            // Four digits are enough, as the highest code point NeedsEscape picks is U+2069.
            out += "\\u";
            AppendHex(out, point, 4);
        }
        text.remove_prefix(length);
    }
    return out;
}

LogSink EscapingLogSink(LogSink sink) {
    return [sink = std::move(sink)](std::string_view line) {
        const std::string text = EscapeLogText(line);
        if (sink) {
            sink(text);
        } else {
            std::cerr << text << std::endl;
        }
    };
}

} // namespace server
