#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// A pack key with markers "{0}", "{1}"... stands for every text the server sends with some text
// in those places (a name, a number), as in "No join request from {0} waits". The values found
// in `sent`, by marker number, when it is such a text (each marker takes at least one
// character); nothing when it is not, or when `pattern` has no marker.
std::optional<std::vector<std::string>> MatchServerTextPattern(std::string_view pattern,
                                                               std::string_view sent);

// `text` with each marker "{n}" replaced by values[n], in one pass from left to right, so a
// value that looks like a marker stays as it is; a marker with no value stays too.
std::string FillMarkers(std::string_view text, const std::vector<std::string>& values);

} // namespace client
