#pragma once

#include <string>

namespace client {

/// A user variable as the client sets it: a name and a string value (e.g. "clubId").
struct UserVariable {
    std::string name;
    std::string value;
};

} // namespace client
