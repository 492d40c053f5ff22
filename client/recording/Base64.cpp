/*
 * Converts bytes to base64 text and back, three bytes to four characters at a time. Both
 * directions use kAlphabet, where the position of a character is its six-bit value. The decoder
 * takes only text the encoder could have written, so different texts cannot stand for the same
 * bytes.
 */
#include "client/recording/Base64.h"

#include <array>

namespace client::recording {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        // Bytes past the end count as zero. The single byte 0x4D makes the group 0x4D0000, whose
        // first two six-bit values are 19 and 16, so the text is "TQ==".
        const std::uint32_t group = std::uint32_t(bytes[at]) << 16 |
                                    (left > 1 ? std::uint32_t(bytes[at + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(bytes[at + 2]) : 0);
        text += kAlphabet[group >> 18 & 63];
        text += kAlphabet[group >> 12 & 63];
        text += left > 1 ? kAlphabet[group >> 6 & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        // Padding is looked for in the last group alone; an '=' in an earlier one goes to ValueOf,
        // gets -1 and has the text refused.
        const int padding = last ? (text[at + 3] == '=') + (text[at + 2] == '=') : 0;
        // An '=' in the third place with another character after it, as in "TQ=A", is not padding.
        if (padding == 1 && text[at + 2] == '=')
            return std::nullopt;
        std::uint32_t group = 0;
        for (int i = 0; i < 4; ++i) {
            // Padded places add zero bits, so the group still fills its 24 bits. "TR==" becomes
            // 0x4D1000, whose low 16 bits are not zero, and is refused below, since the byte 0x4D
            // is written "TQ==".
            const int value = i >= 4 - padding ? 0 : ValueOf(text[at + i]);
            if (value < 0)
                return std::nullopt;
            group = group << 6 | std::uint32_t(value);
        }
        // Bits past the last byte are zero in the one written form.
        if ((padding == 2 && (group & 0xffff) != 0) || (padding == 1 && (group & 0xff) != 0))
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

} // namespace client::recording
