/*
 * Checks the texts of a club before they are kept. Each check returns the first broken rule as a
 * sentence for the player, or nothing when the text passes. Length is measured in code points, so
 * a name of 40 Cyrillic letters fits although it takes 80 bytes.
 */
#include "server/clubs/ClubTexts.h"

#include <algorithm>

namespace server::clubs {
namespace {

// The code points of UTF-8 text (the wire's strings are valid UTF-8).
std::size_t Characters(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx; the mask finds them and leaves them out, so
    // "é" (C3 A9) counts once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool HasControl(const std::string& text, bool linesAllowed) {
    return std::any_of(text.begin(), text.end(), [linesAllowed](char c) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast, fall below
        // 0x20 and make every accented letter a control character.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && !(linesAllowed && byte == '\n')) || byte == 0x7F;
    });
}

} // namespace

std::optional<std::string> CheckClubName(const std::string& name) {
    // True for an empty name as well as for one made of spaces only.
    if (name.find_first_not_of(' ') == std::string::npos) {
        return "Enter the club's name";
    }
    if (Characters(name) > kClubNameCharacters) {
        return "A club's name has at most " + std::to_string(kClubNameCharacters) + " characters";
    }
    if (HasControl(name, false)) {
        return "A club's name cannot hold control characters";
    }
    return std::nullopt;
}

// Unlike a name, a description may be empty. Of the control characters only the line feed passes:
// a tab or a carriage return is refused.
std::optional<std::string> CheckDescription(const std::string& description) {
    if (Characters(description) > kDescriptionCharacters) {
        return "A description has at most " + std::to_string(kDescriptionCharacters) +
               " characters";
    }
    if (HasControl(description, true)) {
        return "A description cannot hold control characters";
    }
    return std::nullopt;
}

} // namespace server::clubs
