/*
 * Recovers the values that were filled into a sentence with numbered markers, and fills such
 * values into another text. MatchServerTextPattern cuts the pattern into parts, sizes the value
 * list by the highest marker and lets Match search for a fit. FillMarkers takes values in that
 * same numbering, and both recognize markers through MarkerAt.
 */
#include "client/services/ServerTextPattern.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace client {
namespace {

// The marker "{n}" at `at` of `text`: n and the length of the marker.
std::optional<std::pair<std::size_t, std::size_t>> MarkerAt(std::string_view text, std::size_t at) {
    if (text[at] != '{')
        return std::nullopt;
    const std::size_t close = text.find('}', at);
    if (close == std::string_view::npos || close == at + 1)
        return std::nullopt;
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(text.data() + at + 1, text.data() + close, index);
    // The number must fill the braces: "{12}" gives index 12 and length 4, while "{1a}" and "{-1}"
    // stay plain text.
    if (ec != std::errc{} || end != text.data() + close)
        return std::nullopt;
    return std::pair{index, close - at + 1};
}

struct Part {
    std::string literal;
    std::optional<std::size_t> marker;
};

std::vector<Part> Parts(std::string_view pattern) {
    // Starts with an empty literal, and each marker brings another one after it, so back() is a
    // literal whenever a character is appended. "Hi {0}!" becomes "Hi ", marker 0, "!".
    std::vector<Part> parts(1);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (auto marker = MarkerAt(pattern, i)) {
            parts.push_back({"", marker->first});
            parts.push_back({});
            // One less than the marker's length, because the loop's own step adds the last one.
            i += marker->second - 1;
        } else {
            parts.back().literal += pattern[i];
        }
    }
    return parts;
}

// Backtracks over where each marker's value ends; texts are short sentences.
bool Match(const std::vector<Part>& parts, std::size_t part, std::string_view sent,
           std::vector<std::string>& values) {
    if (part == parts.size())
        return sent.empty();
    const Part& p = parts[part];
    if (!p.marker) {
        // When `sent` is shorter than the literal, the comparison fails and && skips the second
        // substr, which would throw past the end.
        return sent.substr(0, p.literal.size()) == p.literal &&
               Match(parts, part + 1, sent.substr(p.literal.size()), values);
    }
    // Tries the shortest value first and no empty one: "{0} to {1}" on "a to b to c" gives "a" and
    // "b to c".
    for (std::size_t length = 1; length <= sent.size(); ++length) {
        values[*p.marker] = std::string(sent.substr(0, length));
        if (Match(parts, part + 1, sent.substr(length), values))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::vector<std::string>> MatchServerTextPattern(std::string_view pattern,
                                                               std::string_view sent) {
    const std::vector<Part> parts = Parts(pattern);
    std::size_t markers = 0;
    for (const Part& part : parts) {
        if (part.marker)
            markers = std::max(markers, *part.marker + 1);
    }
    if (markers == 0)
        return std::nullopt;
    std::vector<std::string> values(markers);
    if (!Match(parts, 0, sent, values))
        return std::nullopt;
    return values;
}

std::string FillMarkers(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto marker = MarkerAt(text, i);
        // A marker without a value is copied as it stands: with two values "{5}" remains "{5}".
        // Inserted values are not searched for markers themselves.
        if (marker && marker->first < values.size()) {
            out += values[marker->first];
            i += marker->second - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace client
