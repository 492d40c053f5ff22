/*
 * Builds web addresses from the server configuration as it stands at each call, so a changed
 * server shows in the next address. A stored setting replaces the probe address but not the
 * language list's.
 */
#include "client/session/ConnectionProbe.h"

#include "client/session/SFS.h"
#include "engine/settings/PlayerPrefs.h"
#include "realtime/TlsContext.h"

namespace client {

namespace {

std::string WebUrl(const std::string& path) {
    const SFSConfig& server = SFS::configuration;
    return server.WebUrl(path,
                         realtime::UsesTls(SFS::clientOptions.tls.mode, server.serverAddress));
}

} // namespace

std::string ConnectionProbe::address() {
    const std::string set = engine::PlayerPrefs::GetString(kSettingKey);
    return set.empty() ? WebUrl(kProbePath) : set;
}

std::string ConnectionProbe::languagesAddress() {
    return WebUrl(kLanguagesPath);
}

} // namespace client
