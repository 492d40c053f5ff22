#pragma once

#include "realtime/DataObject.h"

#include <string_view>

namespace client::recording {

// What a masked secret reads in a recording: a text still, so the message keeps its shape.
inline constexpr std::string_view kMasked = "********";

// The message with every secret it carries replaced by kMasked: the text values of the keys
// that hold passwords, tokens and session keys at any depth ("pw", "tk", "accessToken",
// "token", "sessionToken", "sessionKey", "password"), and the password "p" of the sign-in
// commands "l" and "su". Empty texts stay empty (they hide nothing and show none was sent).
realtime::DataObject MaskSecrets(const realtime::DataObject& message);

} // namespace client::recording
