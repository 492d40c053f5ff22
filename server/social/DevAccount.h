#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// An account of the development provider, made from any name: the same name (ignoring ASCII
// case) always gives the same id.
struct DevAccount {
    // 15 decimal digits.
    std::string id;
    std::string firstName;
    std::string lastName;
    std::string name;
    // None for names starting with "noemail-".
    std::optional<std::string> email;

    // 1 to 40 of A-Z a-z 0-9 . _ -
    static bool IsValidName(std::string_view name);
    static DevAccount ForName(std::string_view name);
};

} // namespace server
