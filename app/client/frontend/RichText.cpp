/*
 * Turns label text with markup into runs whose colour, size and style are settled. One pass
 * gathers characters in a pending buffer; a tag that changes the look first flushes the buffer as
 * a run in the look so far, then changes the state. Colours and sizes are stacks with the caller's
 * value at the bottom, while bold and italic are counters.
 */
#include "RichText.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace app {

namespace {

// Names match in lower case only. A result of nullopt makes the caller show the whole tag as text.
std::optional<Rgba> ParseColour(std::string_view v) {
    static constexpr std::array<std::pair<std::string_view, std::uint32_t>, 12> named = {{
        {"black", 0x000000},
        {"white", 0xFFFFFF},
        {"red", 0xFF0000},
        {"green", 0x008000},
        {"lime", 0x00FF00},
        {"blue", 0x0000FF},
        {"yellow", 0xFFFF00},
        {"orange", 0xFFA500},
        {"grey", 0x808080},
        {"gray", 0x808080},
        {"cyan", 0x00FFFF},
        {"magenta", 0xFF00FF},
    }};
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    for (auto [name, rgb] : named)
        if (v == name)
            return Rgba::Hex(rgb);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9))
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(v.data() + 1, v.data() + v.size(), value, 16);
    // from_chars stops at the first character that is no hex digit, so the end must be checked
    // too: "#12345g" parses five digits and is refused here.
    if (ec != std::errc{} || end != v.data() + v.size())
        return std::nullopt;
    if (v.size() == 7)
        return Rgba::Hex(value);
    // The last two digits are the alpha: #11223380 gives the colour 0x112233 with alpha 0x80.
    return Rgba::Hex(value >> 8, std::uint8_t(value & 0xFF));
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Rgba colour, float size, bool bold) {
    std::vector<TextRun> runs;
    // One stack per tag kind; each closing tag pops its own kind.
    std::vector<Rgba> colours{colour};
    // Counters let tags nest: in <b><b>x</b>y</b> the y is still bold. They leave out the caller's
    // own bold, which no closing tag can switch off.
    int bolds = 0, italics = 0;
    std::vector<float> sizes{size};
    std::string pending;
    auto flush = [&] {
        // Tags that follow each other directly leave nothing pending, and so make no empty run.
        if (pending.empty())
            return;
        runs.push_back({pending, colours.back(), bold || bolds > 0, italics > 0, sizes.back()});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            pending += text[i++];
            continue;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // Each tag is checked before it ends the current run, so text around a tag that is
        // not understood stays one run.
        std::optional<Rgba> colour;
        float value = 0;
        if (tag.starts_with("color="))
            colour = ParseColour(tag.substr(6));
        if (tag.starts_with("size=")) {
            const auto v = tag.substr(5);
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
            // Zero marks the size as not understood, so <size=2x>, <size=0> and negative sizes
            // stay in the text as written.
            if (ec != std::errc{} || end != v.data() + v.size())
                value = 0;
        }
        // The size() > 1 tests keep the caller's colour and size on their stacks, so back() in
        // flush has an entry to read.
        const bool understood = colour || value > 0 || (tag == "/color" && colours.size() > 1) ||
                                tag == "b" || (tag == "/b" && bolds > 0) || tag == "i" ||
                                (tag == "/i" && italics > 0) ||
                                (tag == "/size" && sizes.size() > 1);
        if (!understood) {
            pending += text.substr(i, close - i + 1);
            i = close + 1;
            continue;
        }
        flush();
        if (colour)
            colours.push_back(*colour);
        else if (value > 0)
            sizes.push_back(value);
        else if (tag == "/color")
            colours.pop_back();
        else if (tag == "b")
            ++bolds;
        else if (tag == "/b")
            --bolds;
        else if (tag == "i")
            ++italics;
        else if (tag == "/i")
            --italics;
        else
            sizes.pop_back();
        i = close + 1;
    }
    flush();
    return runs;
}

} // namespace app
