// Feeds three arbitrary texts (split at the first two NUL bytes) to the version comparison.
// Among texts it reads, "below" must be a strict order: never a text below itself, never both
// ways, transitive, and blind to trailing ".0" parts; a text it reads is dotted digits only.
#include "server/accounts/FieldRules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using server::IsVersionBelow;

void Require(bool holds) {
    if (!holds)
        std::abort();
}

bool Readable(std::string_view text) {
    const auto self = IsVersionBelow(text, text);
    if (!self)
        return false;
    Require(!*self && !text.empty());
    Require(text.find_first_not_of("0123456789.") == std::string_view::npos);
    return true;
}

bool Below(std::string_view a, std::string_view b) {
    const auto below = IsVersionBelow(a, b);
    Require(below.has_value());
    return *below;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (auto& part : parts) {
        const auto end = std::min(input.find('\0'), input.size());
        part = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    const auto& [a, b, c] = parts;
    const bool readA = Readable(a), readB = Readable(b), readC = Readable(c);
    if (!readA || !readB) {
        Require(!IsVersionBelow(a, b) && !IsVersionBelow(b, a));
        return 0;
    }
    const bool ab = Below(a, b), ba = Below(b, a);
    Require(!(ab && ba));
    const std::string padded = std::string(a) + ".0";
    Require(Below(padded, b) == ab && Below(b, padded) == ba);
    if (readC) {
        const bool bc = Below(b, c), ac = Below(a, c);
        if (ab && bc)
            Require(ac);
        // Equal versions (neither below the other) compare alike with every third one.
        if (!ab && !ba)
            Require(ac == bc && Below(c, a) == Below(c, b));
    }
    return 0;
}
