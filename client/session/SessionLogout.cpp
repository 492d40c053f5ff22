/*
 * Takes the session token into the logout request before clearing it; the clearing happens even
 * when no request was sent.
 */
#include "client/session/SessionLogout.h"

#include "client/session/MyInfo.h"
#include "client/session/SFS.h"

namespace client {

void SessionLogout::Send() {
    if (!MyInfo::sessionToken.empty() && SFS::loggedIn()) {
        realtime::DataObject params;
        params.PutUtfString("tk", MyInfo::sessionToken);
        SFS::SendExtensionRequestOnZone("lo", params);
    }
    MyInfo::sessionToken.clear();
}

} // namespace client
