/*
 * Converts between UTF-8 and code points and moves through UTF-8 text by byte offset. Decode drops
 * malformed bytes, and Clean relies on that by decoding and encoding again. The offset functions
 * only look for bytes that are not continuations, so they need no decoding; OffsetOf and Prefix
 * are built on Next.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(char c) {
    // Continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

} // namespace

std::u32string Utf8::Decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks one that cannot start a
        // character.
        const int extra = b < 0x80         ? 0
                          : (b >> 5) == 6  ? 1
                          : (b >> 4) == 14 ? 2
                          : (b >> 3) == 30 ? 3
                                           : -1;
        // Also drops a lead byte whose sequence would run past the end of the text.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, one bit less for each extra byte. For C3 A9 it
        // leaves 3, and (3 << 6) | 0x29 gives U+00E9.
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const char cb = s[i + static_cast<std::size_t>(k)];
            if (!IsContinuation(cb)) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(cb) & 0x3f);
        }
        if (ok)
            out.push_back(c);
        // After a broken sequence only the lead byte is skipped, so a valid character right behind
        // it is still decoded.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string Utf8::Encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            // U+20AC, for example, splits into 4, 6 and 6 bits and becomes E2 82 AC.
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

std::string Utf8::Clean(std::string_view text) {
    return Encode(Decode(text));
}

std::size_t Utf8::CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

std::size_t Utf8::Next(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    // Steps once before looking, so the offset advances even when it starts on a continuation
    // byte.
    ++offset;
    while (offset < text.size() && IsContinuation(text[offset]))
        ++offset;
    return offset;
}

std::size_t Utf8::Previous(std::string_view text, std::size_t offset) {
    if (offset == 0)
        return 0;
    // An offset beyond the text counts as its end, which keeps the reads below in range.
    if (offset > text.size())
        offset = text.size();
    --offset;
    while (offset > 0 && IsContinuation(text[offset]))
        --offset;
    return offset;
}

std::size_t Utf8::OffsetOf(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    // An index past the last character gives the text's size.
    for (std::size_t i = 0; i < index && offset < text.size(); ++i)
        offset = Next(text, offset);
    return offset;
}

std::string_view Utf8::Prefix(std::string_view text, std::size_t maxCodePoints,
                              std::size_t maxBytes) {
    std::size_t end = 0, count = 0;
    while (end < text.size()) {
        const std::size_t next = Next(text, end);
        // A limit of 0 means no limit. The whole next character must fit, so none is cut in half:
        // with maxBytes 2, an "a" followed by a two-byte letter yields just "a".
        if ((maxCodePoints > 0 && count + 1 > maxCodePoints) || (maxBytes > 0 && next > maxBytes))
            break;
        end = next;
        ++count;
    }
    return text.substr(0, end);
}

} // namespace engine
