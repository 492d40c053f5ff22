/*
 * Formats a number in fixed notation into a 64-character buffer; a longer result, such as the 71
 * digits of 1e70, falls back to std::to_string.
 */
#include "client/lobby/NumberText.h"

#include <array>
#include <charconv>

namespace client {

std::string GeneralNumberText(double value) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    if (error != std::errc{})
        return std::to_string(value);
    return std::string(buffer.data(), end);
}

} // namespace client
