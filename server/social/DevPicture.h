#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// The development provider's profile picture: a square PNG whose colours come from the account
// id, so each account has its own.
class DevPicture {
public:
    // PNG bytes, `size` pixels square; empty when encoding fails.
    static std::vector<std::uint8_t> Png(const std::string& id, int size);
};

} // namespace server
