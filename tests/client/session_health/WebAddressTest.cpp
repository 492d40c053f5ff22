/*
 * Checks how the probe address and the language list address are derived from the game server's
 * host, its announced web port and HTTPS flag, and the TLS mode of the game connection. Each row
 * writes those values into the shared SFS state and compares both addresses. The stored setting is
 * written last, because it overrides the derived address and would hide the rows' results.
 */
#include "client/session/ConnectionProbe.h"
#include "client/session/SFS.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"

namespace client {
namespace {

using WebAddressTest = engine::EngineFixture;

// The probe and the language list follow the game server the app plays on.
TEST_F(WebAddressTest, TheWebAddressesFollowTheGameServerAndItsAnnouncedWebSide) {
    struct Case {
        const char* host;
        std::int32_t webPort;
        bool webHttps;
        realtime::TlsMode gameTls;
        const char* probe;
    };
    // With web port 0 the expected port is 9934, and under Auto the loopback host gets http while
    // the named host gets https. An announced port brings its scheme from webHttps.
    const Case cases[] = {
        {"127.0.0.1", 0, false, realtime::TlsMode::Auto, "http://127.0.0.1:9934/probe"},
        {"cards.example", 0, false, realtime::TlsMode::Auto, "https://cards.example:9934/probe"},
        {"cards.example", 0, false, realtime::TlsMode::Off, "http://cards.example:9934/probe"},
        {"cards.example", 8443, true, realtime::TlsMode::Auto, "https://cards.example:8443/probe"},
        {"10.0.0.5", 8080, false, realtime::TlsMode::Auto, "http://10.0.0.5:8080/probe"},
        {"127.0.0.1", 40123, false, realtime::TlsMode::Auto, "http://127.0.0.1:40123/probe"},
        {"::1", 40123, false, realtime::TlsMode::Auto, "http://[::1]:40123/probe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        SFS::configuration.serverAddress = c.host;
        SFS::configuration.webPort = c.webPort;
        SFS::configuration.webHttps = c.webHttps;
        SFS::clientOptions.tls.mode = c.gameTls;
        EXPECT_EQ(ConnectionProbe::address(), c.probe);
        const std::string probe = c.probe;
        EXPECT_EQ(ConnectionProbe::languagesAddress(),
                  probe.substr(0, probe.size() - 6) + "/localization/languages");
    }
    engine::PlayerPrefs::SetString(ConnectionProbe::kSettingKey, "http://probe.example/ping");
    EXPECT_EQ(ConnectionProbe::address(), "http://probe.example/ping") << "the setting wins";
}

} // namespace
} // namespace client
