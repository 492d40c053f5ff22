/*
 * Turns the text of a language pack into a LocalizationPack or a reason why it cannot be used.
 * Parse checks nesting, shape, key and revision in that order, and the first check that fails sets
 * the error and ends it. Malformed JSON comes back as an error, not an exception, because the
 * parser runs with exceptions off.
 */
#include "LocalizationPack.h"

#include <charconv>
#include <limits>
#include <string>

namespace client {

namespace {

// Packs are flat; a value nested deeper than this is refused, because writing it out or copying
// it recurses once a level and a downloaded pack could otherwise overflow the stack.
constexpr int kMaxDepth = 32;

} // namespace

std::optional<LocalizationPack> LocalizationPack::Parse(std::string_view text, std::string& error) {
    bool tooDeep = false;
    nlohmann::json strings = nlohmann::json::parse(
        text,
        [&](int depth, nlohmann::json::parse_event_t, const nlohmann::json&) {
            // The flag stays set once raised, so everything parsed after the first value that is
            // too deep is dropped as well.
            tooDeep = tooDeep || depth > kMaxDepth;
            return !tooDeep;
        },
        false);
    // Tested before the shape, because dropped values can leave a discarded result or an
    // incomplete object, which would get the wrong reason or pass for a whole pack.
    if (tooDeep) {
        error = "the pack is nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return std::nullopt;
    }
    if (strings.is_discarded() || !strings.is_object()) {
        error = "the pack is not a JSON object";
        return std::nullopt;
    }
    if (strings.empty()) {
        error = "the pack has no members";
        return std::nullopt;
    }
    auto key = strings.find("Lang_Key");
    if (key == strings.end() || !key->is_string()) {
        error = "the pack has no \"Lang_Key\" text";
        return std::nullopt;
    }
    auto revMember = strings.find("Lang_Rev");
    std::optional<int> rev = revMember == strings.end() ? std::nullopt : ParseRevision(*revMember);
    if (!rev) {
        error = "the pack's \"Lang_Rev\" is missing or not a decimal integer";
        return std::nullopt;
    }
    LocalizationPack pack;
    pack.key = key->get<std::string>();
    pack.rev = *rev;
    // The move comes last: `key` and `revMember` point into `strings`.
    pack.strings = std::move(strings);
    return pack;
}

std::optional<int> LocalizationPack::ParseRevision(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // The parser keeps non-negative integers as unsigned and negative ones as signed, so each
        // is compared in its own 64-bit type before narrowing. 2147483648 is refused instead of
        // wrapping to a negative revision.
        if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (n > std::uint64_t(std::numeric_limits<int>::max()))
                return std::nullopt;
            return int(n);
        }
        auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(n);
    }
    if (!value.is_string())
        return std::nullopt;
    // Digits with an optional leading minus; from_chars refuses spaces and a plus sign.
    const auto& digits = value.get_ref<const std::string&>();
    const char* first = digits.data();
    const char* last = first + digits.size();
    int n = 0;
    auto [end, ec] = std::from_chars(first, last, n);
    // from_chars stops at the first character that is no digit, so the end must be reached too:
    // "-7" gives -7, "12a" stops at the "a" and is refused, and "" or a number beyond int sets
    // `ec`.
    if (ec != std::errc{} || end != last)
        return std::nullopt;
    return n;
}

} // namespace client
