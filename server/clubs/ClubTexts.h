#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace server::clubs {

inline constexpr std::size_t kClubNameCharacters = 40;
inline constexpr std::size_t kDescriptionCharacters = 200;

// Why a club's name or description cannot be kept, in the player's words; nothing when it can.
// Characters are counted, not bytes; control characters are refused (a description may break
// lines).
std::optional<std::string> CheckClubName(const std::string& name);
std::optional<std::string> CheckDescription(const std::string& description);

} // namespace server::clubs
