#pragma once

#include <string_view>

namespace client {

// The sign-in field a refusal of the server is about, read from its text (the texts are the
// accounts service's, see docs/protocol.md).
enum class RefusalField { None, UserName, Password, Email, Phone, Referral };

RefusalField RefusalFieldOf(std::string_view refusal);

} // namespace client
