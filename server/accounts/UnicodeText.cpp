/*
 * Normalizes, filters, counts and cuts UTF-8 text by code point. All but Nfkc share one walk,
 * ForEachCodePoint, which reports byte ranges in the original text, so results are cut from the
 * input instead of being encoded again.
 */
#include "server/accounts/UnicodeText.h"

#include "realtime/Codec.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace server {
namespace {

bool IsInvisible(UChar32 c) {
    // Negative values mark invalid bytes and have to be caught before the ICU property lookups.
    if (c < 0) {
        return true;
    }
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
        return true;
    default:
        // Some characters that show nothing sit in ordinary categories: variation selectors are
        // marks and the Hangul filler is a letter, so the category alone would miss them.
        return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

// Calls `visit(c, begin, end)` for each code point (negative for a byte of invalid UTF-8) and
// the byte range it takes.
template <class Visit> void ForEachCodePoint(std::string_view utf8, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t begin = i;
        UChar32 c = 0;
        // Moves i past what it read, invalid bytes included, so the loop always ends. A two-byte
        // "é" at the start is visited as (0xE9, 0, 2).
        U8_NEXT(bytes, i, length, c);
        visit(c, static_cast<std::size_t>(begin), static_cast<std::size_t>(i));
    }
}

} // namespace

std::optional<std::string> Nfkc(std::string_view utf8) {
    // Checked first because fromUTF8 puts replacement characters in place of bad sequences instead
    // of failing.
    if (!realtime::IsValidUtf8(utf8)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance; it must not be deleted.
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    const icu::UnicodeString normalized = nfkc->normalize(text, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string out;
    normalized.toUTF8String(out);
    return out;
}

bool HasInvisible(std::string_view utf8) {
    bool found = false;
    ForEachCodePoint(utf8, [&](UChar32 c, std::size_t, std::size_t) { found |= IsInvisible(c); });
    return found;
}

std::string WithoutInvisible(std::string_view utf8) {
    std::string kept;
    ForEachCodePoint(utf8, [&](UChar32 c, std::size_t begin, std::size_t end) {
        if (!IsInvisible(c)) {
            kept.append(utf8.substr(begin, end - begin));
        }
    });
    return kept;
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    ForEachCodePoint(utf8, [&](UChar32, std::size_t, std::size_t) { ++count; });
    return count;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t seen = 0, end = 0;
    // The walk goes on to the end, but `end` stops moving once `count` characters are seen. For
    // "aéb" and 2 it becomes 1, then 3, and the first three bytes are returned. A count of 0 gives
    // empty text, and one past the length gives the whole text.
    ForEachCodePoint(utf8, [&](UChar32, std::size_t, std::size_t next) {
        if (seen < count) {
            ++seen;
            end = next;
        }
    });
    return std::string(utf8.substr(0, end));
}

} // namespace server
