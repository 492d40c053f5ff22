#pragma once

#include <span>
#include <string_view>

namespace server::storage {

// One step of the schema: the step at position i takes a file from version i to i + 1.
struct Migration {
    // What the step is for, as error messages name it.
    std::string_view name;
    // Fixed statements only: a step takes no values from outside.
    std::string_view sql;
};

// The whole server's schema, oldest step first.
std::span<const Migration> Schema();

} // namespace server::storage
