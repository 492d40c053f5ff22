#pragma once

namespace client::login {

/// The longest text each sign-in field takes, in UTF-8 bytes, as the server's field rules
/// count them, so typing and pasting stop where the server would refuse.
struct FieldLimits {
    static constexpr int kUserName = 20;
    static constexpr int kPassword = 128;
    static constexpr int kEmail = 254;
    /// A leading "+" and the 15 digits of the longest international number, written with a
    /// space or dash between any two.
    static constexpr int kPhone = 30;
    static constexpr int kReferral = 16;
};

} // namespace client::login
