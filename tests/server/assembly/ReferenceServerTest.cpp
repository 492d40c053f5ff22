// The reference server as server/assembly puts it together: what a deployment exposes.
#include "core/TestHarness.h"
#include "realtime/TlsContext.h"
#include "server/social/DevAccount.h"
#include "social/DevOAuth.h"
#include "support/SignInRequests.h"
#include "support/TlsHandshake.h"

#include <httplib.h>

namespace {

using namespace testing_support;
using realtime::TlsMode;

// A GET on the HTTP side at `base`, trusting `caFile` (empty: the system's store).
httplib::Result Get(const std::string& base, const std::string& path,
                    const std::filesystem::path& caFile = {}) {
    // Each call makes a new client, so no connection or trusted certificate carries over from one
    // request to the next.
    httplib::Client client(base);
    if (!caFile.empty()) {
        client.set_ca_cert_path(caFile.string());
    }
    // Five seconds each to connect and to read, so a server that does not answer fails the test
    // instead of hanging it.
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    return client.Get(path.c_str());
}

// The provider is allowed on loopback without further ado, and on any other address only with the
// explicit flag. Without the provider, the address does not matter.
TEST(ReferenceServerOptions, TheDevelopmentProviderOnAnAddressOtherMachinesReachNeedsConsent) {
    struct Case {
        const char* host;
        bool devProvider;
        bool allowed;
        bool refused;
    };
    const Case cases[] = {
        {"127.0.0.1", true, false, false}, {"::1", true, false, false},
        {"0.0.0.0", false, false, false},  {"0.0.0.0", true, false, true},
        {"10.0.0.5", true, false, true},   {"0.0.0.0", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + (c.devProvider ? " with" : " without") +
                     " the provider" + (c.allowed ? ", allowed" : ""));
        server::ReferenceServerOptions options;
        options.game.host = c.host;
        options.signIn->devProvider = c.devProvider;
        options.allowDevProviderOnNetwork = c.allowed;
        EXPECT_EQ(!options.Refusal().empty(), c.refused) << options.Refusal();
        if (c.refused) {
            // Only refused options are started, so the test never really listens on 0.0.0.0. The
            // error has to be the same text that Refusal gives, which shows that Start applies the
            // check itself.
            auto started = server::ReferenceServer::Start(options);
            ASSERT_FALSE(started);
            EXPECT_EQ(started.error(), options.Refusal());
        }
    }
}

TEST(ReferenceServerOptions, ADevelopmentProviderIsServedOnlyWhenAskedFor) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked for" : "not asked for");
        LiveServer live;
        ASSERT_EQ(live.Start([&](server::ReferenceServerOptions& options) {
            options.signIn->devProvider = asked;
        }),
                  "");
        // The development provider answers an authorize request with a redirect, 302. When it was
        // not asked for, the path does not exist.
        auto answer = Get(live.HttpUrl(""), AuthorizePath("&login_hint=asha"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, asked ? 302 : 404);
        // The probe path answers in both cases, so a 404 above means that the provider is absent
        // and not that the HTTP side is down.
        EXPECT_EQ(Get(live.HttpUrl(""), server::HttpService::kProbePath)->status, 200);
    }
}

// With TLS the HTTP side speaks https only, with the certificate of the game server.
class TlsDeployment : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(live.Start([](server::ReferenceServerOptions& options) {
            options.game.tls.mode = TlsMode::On;
        }),
                  "");
    }

    // The same port as the https address with the plain scheme, to show that nothing there answers
    // without TLS.
    std::string PlainUrl() { return "http://127.0.0.1:" + std::to_string(live.http().port()); }

    LiveServer live;
    // Built from the data directory of the server above, which must therefore be declared first.
    // Only the path is formed here; the server is started later, in SetUp.
    const std::filesystem::path certificate = live.dataDir() / "tls" / "server.crt";
};

TEST_F(TlsDeployment, TheHttpSideAnswersOverTlsWithTheGameServersCertificateAndNotPlain) {
    ASSERT_EQ(live.HttpUrl(""), "https://127.0.0.1:" + std::to_string(live.http().port()));
    auto secure = Get(live.HttpUrl(""), server::HttpService::kProbePath, certificate);
    ASSERT_TRUE(secure) << httplib::to_string(secure.error());
    EXPECT_EQ(secure->status, 200);
    EXPECT_EQ(secure->body, "ok");

    EXPECT_FALSE(Get(PlainUrl(), server::HttpService::kProbePath)) << "plain HTTP is not served";
    // No certificate file is passed, so the client falls back on the system's store. Expecting the
    // verification error in particular rules out a refused connection or a timeout as the cause.
    auto untrusted = Get(live.HttpUrl(""), server::HttpService::kProbePath);
    ASSERT_FALSE(untrusted) << "the system's store does not hold a development certificate";
    EXPECT_EQ(untrusted.error(), httplib::Error::SSLServerVerification);

    // The game client trusts the same file as the HTTPS request above, so connecting succeeds only
    // if the game port presents a certificate that this file vouches for.
    realtime::ClientOptions game;
    game.tls = {TlsMode::On, certificate};
    Probe probe(game);
    EXPECT_TRUE(probe.Connect(live.port())) << "one certificate for both sides";
}

TEST_F(TlsDeployment, TheLanguageListNamesItsPacksOverTlsToo) {
    auto list = Get(live.HttpUrl(""), "/localization/languages", certificate);
    ASSERT_TRUE(list) << httplib::to_string(list.error());
    ASSERT_EQ(list->status, 200);
    const std::string host = "127.0.0.1:" + std::to_string(live.http().port());
    EXPECT_NE(list->body.find("https://" + host + "/localization/packs/"), std::string::npos)
        << list->body;
    EXPECT_EQ(list->body.find("http://"), std::string::npos) << list->body;
}

// Each handshake offers the server only the listed suites, so it must either agree to one of them
// or fail.
TEST_F(TlsDeployment, AtTls12TheHttpSideAgreesOnlyToForwardSecretAeadSuites) {
    struct Case {
        const char* ciphers;
        bool accepted;
    };
    // The first two entries use ephemeral keys but CBC encryption with a separate MAC, so they are
    // not AEAD. The third is AEAD, but its RSA key exchange gives no forward secrecy. The last two
    // have both properties.
    const Case cases[] = {
        {"ECDHE-ECDSA-AES128-SHA", false},
        {"ECDHE-ECDSA-AES128-SHA256:ECDHE-ECDSA-AES256-SHA384", false},
        {"AES128-GCM-SHA256:AES256-GCM-SHA384", false},
        {"ECDHE-ECDSA-AES128-GCM-SHA256", true},
        {"ECDHE-ECDSA-CHACHA20-POLY1305", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ciphers);
        const std::error_code error =
            testing_support::TlsHandshakeOfferingOnly(live.http().port(), c.ciphers, certificate);
        EXPECT_EQ(!error, c.accepted) << error.message();
    }
}

// The server has to call its own HTTP side to check the token, so the sign-up succeeds only if its
// provider client accepts the development certificate too.
TEST_F(TlsDeployment, ASocialSignUpIsCheckedAgainstTheDevelopmentProviderOverTls) {
    const auto hema = server::DevAccount::ForName("hema");
    auto signUp = SignUpParams(hema.id, hema.id, "facebook");
    signUp.PutUtfString("n", hema.name);
    signUp.PutUtfString("e", *hema.email);
    signUp.PutUtfString("m", "");
    // Fetched from the development provider, and checked for being empty so that a failure there
    // is not mistaken for a refused sign-up.
    const std::string token = AccessTokenFor(live.http(), "hema");
    ASSERT_FALSE(token.empty());
    signUp.PutUtfString("accessToken", token);

    realtime::ClientOptions game;
    game.tls = {TlsMode::On, certificate};
    Probe probe(game);
    ASSERT_TRUE(probe.Connect(live.port()) && probe.Login("cardroomZone", hema.id));
    probe.client.SendExtensionRequest("su", signUp);
    auto answer = probe.Next(realtime::ClientEventType::ExtensionResponse);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->params->GetBool("s")) << answer->params->GetUtfString("m");
}

// The connection answer tells a client where the HTTP side is and whether it speaks https. The
// three cases cover plain, TLS and no HTTP side at all.
TEST(ReferenceServerHandshake, AnnouncesTheHttpSidesPortAndScheme) {
    struct Case {
        const char* name;
        bool http;
        TlsMode tls;
    };
    const Case cases[] = {
        {"plain", true, TlsMode::Off},
        {"TLS", true, TlsMode::On},
        {"no HTTP side", false, TlsMode::Off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveServer live;
        ASSERT_EQ(live.Start([&](server::ReferenceServerOptions& options) {
            options.game.tls.mode = c.tls;
            if (!c.http) {
                // An empty port option means that the server runs without an HTTP side.
                options.httpPort.reset();
            }
        }),
                  "");
        realtime::ClientOptions client;
        client.tls = {c.tls, live.dataDir() / "tls" / "server.crt"};
        Probe probe(client);
        // Connects through the client itself and reads the event here, because the test needs the
        // parameters that come with it.
        probe.client.Connect("127.0.0.1", live.port());
        auto connected = probe.Next(realtime::ClientEventType::Connection);
        ASSERT_TRUE(connected && connected->success && connected->params);
        const auto* port = connected->params->TryGet<std::int32_t>(realtime::key::webPort);
        const auto* https = connected->params->TryGet<bool>(realtime::key::webHttps);
        // Without an HTTP side both fields must be absent, not zero or false, so a client can tell
        // "none" from "plain". The rest of the round is skipped because there is no port to
        // compare with.
        if (!c.http) {
            EXPECT_EQ(port, nullptr);
            EXPECT_EQ(https, nullptr);
            continue;
        }
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(*port, live.http().port());
        ASSERT_NE(https, nullptr);
        EXPECT_EQ(*https, c.tls == TlsMode::On);
    }
}

} // namespace
