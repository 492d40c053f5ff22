#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// What the field rules need of Unicode, on ICU: texts that look alike are made one text before
// they are compared, and characters that show nothing are found.

// The text in NFKC, so full-width letters and digits, ligatures and the like become their plain
// form; nothing when the text is not valid UTF-8.
std::optional<std::string> Nfkc(std::string_view utf8);

// True when the text holds a character that shows nothing or only changes how others look:
// format characters (Cf, such as the zero-width space and joiners), default-ignorable ones
// (variation selectors, fillers), controls, line and paragraph separators, private-use and
// unassigned code points. Invalid UTF-8 counts as such a character.
bool HasInvisible(std::string_view utf8);

// The text without the characters HasInvisible finds.
std::string WithoutInvisible(std::string_view utf8);

// Code points in valid UTF-8 (each byte of an invalid sequence counts as one).
std::size_t CharacterCount(std::string_view utf8);

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

} // namespace server
