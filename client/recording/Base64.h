#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace client::recording {

// RFC 4648 base64 with padding: one recorded frame per line, in printable text.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Nothing when the text is not exactly that form (padding included, no spaces).
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

} // namespace client::recording
