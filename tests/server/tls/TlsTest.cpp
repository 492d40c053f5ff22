/*
 * Runs the live server with TLS on and checks what clients see of it: which certificates they
 * accept, which TLS 1.2 suites the server agrees to, and what happens to a client without TLS.
 * Each test of the fixture starts the server itself through StartTlsServer, then sends a Probe or
 * a bare handshake to `port`. The last test needs no server and checks only how a mode and a host
 * together decide on TLS.
 */
#include "core/TestHarness.h"
#include "realtime/TlsContext.h"
#include "server/core/SelfSignedCertificate.h"
#include "support/TlsHandshake.h"

#include <filesystem>

namespace {

using namespace testing_support;
using realtime::TlsMode;

class TlsTest : public ServerFixture {
protected:
    // Replaces the base set-up with nothing, because each test starts the server itself once its
    // certificate files are ready.
    void SetUp() override {}

    // A TLS server on loopback; with no files given it makes its own development pair.
    void StartTlsServer(const std::filesystem::path& certificate = {},
                        const std::filesystem::path& key = {}) {
        StartServer([&](server::ServerConfig& config) {
            config.tls.mode = TlsMode::On;
            config.tls.certificateFile = certificate;
            config.tls.keyFile = key;
        });
    }

    static realtime::ClientOptions TlsClient(const std::filesystem::path& caFile) {
        realtime::ClientOptions options;
        options.tls = {TlsMode::On, caFile};
        // Below the 5 seconds of kWait, so a connect that hangs fails in the client before a wait
        // bounded by kWait runs out.
        options.connectTimeout = std::chrono::milliseconds(3000);
        return options;
    }

    const std::filesystem::path& dir = live.dataDir();
};

TEST_F(TlsTest, AClientTrustingTheServersCertificateSpeaksTheProtocolOverTls) {
    StartTlsServer();
    // The server writes this pair while it starts, so the path is of use only after
    // StartTlsServer.
    const auto generated = dir / "tls" / "server.crt";
    ASSERT_TRUE(std::filesystem::exists(generated));
    // Masking with group_read gives none only when the group cannot read the private key; the
    // other permission bits are not compared.
    EXPECT_EQ(std::filesystem::status(dir / "tls" / "server.key").permissions() &
                  std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    // A self-signed certificate is its own issuer, so the server's certificate serves directly as
    // the client's CA file.
    Probe probe(TlsClient(generated));
    ASSERT_TRUE(probe.Connect(port));
    ASSERT_TRUE(probe.Login("cardroomZone", "Asha"));
    EXPECT_TRUE(probe.Join("Lobby"));
}

TEST_F(TlsTest, AClientRefusesAServerWhoseCertificateDoesNotVerify) {
    // Another pair, made for another name, that the client trusts.
    const auto otherCertificate = dir / "other.crt";
    ASSERT_EQ(server::GenerateSelfSignedCertificate(otherCertificate, dir / "other.key",
                                                    {"marigolds.example"}),
              std::nullopt);
    StartTlsServer();
    struct Case {
        const char* name;
        std::filesystem::path trusted;
    };
    const Case cases[] = {
        {"the system's store does not hold a self-signed certificate", {}},
        {"a CA that did not sign the server's certificate", otherCertificate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe(TlsClient(c.trusted));
        probe.client.Connect("127.0.0.1", port);
        auto event = probe.Next(realtime::ClientEventType::Connection);
        ASSERT_TRUE(event);
        EXPECT_FALSE(event->success);
        // The reason is checked as well, so that a refused or timed-out connection does not pass
        // for a failed verification.
        EXPECT_NE(event->message.find("certificate verify failed"), std::string::npos)
            << event->message;
    }
}

TEST_F(TlsTest, AClientRefusesACertificateMadeForAnotherName) {
    const auto certificate = dir / "named.crt";
    const auto key = dir / "named.key";
    ASSERT_EQ(server::GenerateSelfSignedCertificate(certificate, key, {"marigolds.example"}),
              std::nullopt);
    StartTlsServer(certificate, key);
    // The client trusts this very certificate, so trust is not what fails: it names
    // marigolds.example while the client connects to 127.0.0.1.
    Probe probe(TlsClient(certificate));
    probe.client.Connect("127.0.0.1", port);
    auto event = probe.Next(realtime::ClientEventType::Connection);
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->success);
}

TEST_F(TlsTest, AtTls12TheServerAgreesOnlyToForwardSecretAeadSuites) {
    StartTlsServer();
    struct Case {
        const char* ciphers;
        bool accepted;
    };
    // The first three rows offer only ECDHE suites with CBC and an HMAC, which are forward secret
    // but not AEAD; the last three offer GCM or ChaCha20-Poly1305, which are both.
    const Case cases[] = {
        {"ECDHE-ECDSA-AES128-SHA", false},
        {"ECDHE-ECDSA-AES256-SHA:ECDHE-RSA-AES128-SHA", false},
        {"ECDHE-ECDSA-AES128-SHA256:ECDHE-ECDSA-AES256-SHA384", false},
        {"ECDHE-ECDSA-AES128-GCM-SHA256", true},
        {"ECDHE-ECDSA-AES256-GCM-SHA384", true},
        {"ECDHE-ECDSA-CHACHA20-POLY1305", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ciphers);
        const std::error_code error =
            TlsHandshakeOfferingOnly(port, c.ciphers, dir / "tls" / "server.crt");
        // An empty error code means the handshake completed, so `!error` is true exactly when the
        // server agreed to a suite.
        EXPECT_EQ(!error, c.accepted) << error.message();
    }
}

TEST_F(TlsTest, APlainClientCannotTalkToATlsServer) {
    StartTlsServer();
    realtime::ClientOptions options;
    options.tls.mode = TlsMode::Off;
    options.connectTimeout = std::chrono::milliseconds(3000);
    Probe probe(options);
    probe.client.Connect("127.0.0.1", port);
    auto event = probe.Next(realtime::ClientEventType::Connection);
    ASSERT_TRUE(event);
    // The TCP connection itself can open, so the failure has to come through the Connection event.
    EXPECT_FALSE(event->success);
}

TEST(TlsMode, AutoIsOnForEveryServerThatIsNotOnLoopback) {
    struct Case {
        TlsMode mode;
        const char* host;
        bool tls;
    };
    const Case cases[] = {
        {TlsMode::Auto, "127.0.0.1", false},    {TlsMode::Auto, "127.8.0.1", false},
        {TlsMode::Auto, "::1", false},          {TlsMode::Auto, "localhost", false},
        {TlsMode::Auto, "10.0.0.5", true},      {TlsMode::Auto, "cards.example", true},
        {TlsMode::Off, "cards.example", false}, {TlsMode::On, "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(realtime::UsesTls(c.mode, c.host), c.tls);
    }
}

} // namespace
