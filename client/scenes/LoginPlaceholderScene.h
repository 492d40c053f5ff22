#pragma once

namespace client {

/// Stands in for the "Login" scene until the sign-in screen is built: it says so, and shows
/// a hand of the project's cards and chips.
struct LoginPlaceholderScene {
    static constexpr const char* kName = "Login";
    static void Build();
};

} // namespace client
