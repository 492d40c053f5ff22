#pragma once

namespace client {

/// The sign-out's end of the signed-in session: the server ends the session of
/// `MyInfo::sessionToken` ("lo") and the token is forgotten, so no later login proves the name
/// with it. Nothing is sent without a token or a connection.
class SessionLogout {
public:
    static void Send();
};

} // namespace client
