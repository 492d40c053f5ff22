/*
 * Checks which TLS versions and cipher suites the client context agrees to, using real handshakes
 * over loopback. The fixture creates a temporary folder with a self-signed pair, OtherServer
 * builds a server context from it, and Handshake connects both ends on one io_context and reports
 * each side's result. The client context is made once and serves all cases, while each case gets
 * its own server.
 */
#include "realtime/TlsContext.h"

#include "server/core/SelfSignedCertificate.h"
#include "support/WaitBound.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <openssl/ssl.h>

namespace {

using testing_support::kWait;

// Both results start as timed out, so a side whose handler never runs counts as failed and not as
// a success.
struct HandshakeResult {
    std::error_code server = asio::error::timed_out;
    std::error_code client = asio::error::timed_out;
    std::string version;
};

// Both ends of one TLS handshake over loopback, each with its own context.
HandshakeResult Handshake(asio::ssl::context& serverContext, asio::ssl::context& clientContext) {
    asio::io_context io;
    // Port 0 lets the system pick a free port. The acceptor is already listening once constructed,
    // so the client can connect to its local endpoint straight away.
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    asio::ssl::stream<asio::ip::tcp::socket> serverSide(io, serverContext);
    asio::ssl::stream<asio::ip::tcp::socket> clientSide(io, clientContext);
    HandshakeResult result;
    acceptor.async_accept(serverSide.lowest_layer(), [&](std::error_code error) {
        if (error) {
            result.server = error;
            return;
        }
        serverSide.async_handshake(asio::ssl::stream_base::server,
                                   [&](std::error_code handshake) { result.server = handshake; });
    });
    clientSide.lowest_layer().async_connect(acceptor.local_endpoint(), [&](std::error_code error) {
        if (error) {
            result.client = error;
            return;
        }
        clientSide.async_handshake(asio::ssl::stream_base::client, [&](std::error_code handshake) {
            result.client = handshake;
            if (!handshake) {
                // Asked only after a successful handshake; otherwise the version stays empty, as
                // the refused cases expect.
                result.version = SSL_get_version(clientSide.native_handle());
            }
        });
    });
    // Runs both ends on this thread and returns when no work is left, or after kWait if one side
    // stalls. The handlers refer to locals of this function, so they run only within this call.
    io.run_for(kWait);
    return result;
}

class TlsContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string folder =
            (std::filesystem::temp_directory_path() / "marigolds-tls-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the string itself, so the path is copied to `dir`
        // only afterwards.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        dir = folder;
        ASSERT_EQ(server::GenerateSelfSignedCertificate(certificate(), key(), {"127.0.0.1"}),
                  std::nullopt);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path certificate() const { return dir / "server.crt"; }
    std::filesystem::path key() const { return dir / "server.key"; }

    // A server that is not ours: the development pair and only `ciphers` at TLS 1.2, or
    // OpenSSL's defaults up to TLS 1.3 when none are given.
    asio::ssl::context OtherServer(const char* ciphers) const {
        asio::ssl::context context(asio::ssl::context::tls_server);
        context.use_certificate_chain_file(certificate().string());
        context.use_private_key_file(key().string(), asio::ssl::context::pem);
        if (ciphers != nullptr) {
            // The cipher list set below governs TLS 1.2 and older only. Without this cap both ends
            // could settle on TLS 1.3 and the list would decide nothing.
            SSL_CTX_set_max_proto_version(context.native_handle(), TLS1_2_VERSION);
            EXPECT_EQ(SSL_CTX_set_cipher_list(context.native_handle(), ciphers), 1) << ciphers;
        }
        return context;
    }

    std::filesystem::path dir;
};

TEST_F(TlsContextTest, TheClientAgreesOnlyToForwardSecretAeadSuites) {
    struct Case {
        const char* serverCiphers;
        bool accepted;
        const char* version;
    };
    // All the named suites use ECDHE and so are forward secret; what separates them is the cipher
    // mode. The first three rows pair CBC with an HMAC and must be refused, while GCM and
    // ChaCha20-Poly1305 are AEAD and must pass. The null row leaves the server at its defaults,
    // where TLS 1.3 is chosen.
    const Case cases[] = {
        {"ECDHE-ECDSA-AES128-SHA", false, ""},
        {"ECDHE-ECDSA-AES256-SHA", false, ""},
        {"ECDHE-ECDSA-AES128-SHA256:ECDHE-ECDSA-AES256-SHA384", false, ""},
        {"ECDHE-ECDSA-AES128-GCM-SHA256", true, "TLSv1.2"},
        {"ECDHE-ECDSA-AES256-GCM-SHA384", true, "TLSv1.2"},
        {"ECDHE-ECDSA-CHACHA20-POLY1305", true, "TLSv1.2"},
        {nullptr, true, "TLSv1.3"},
    };
    auto client = realtime::MakeClientTlsContext({realtime::TlsMode::On, certificate()});
    ASSERT_TRUE(client) << client.error();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverCiphers ? c.serverCiphers : "TLS 1.3");
        auto server = OtherServer(c.serverCiphers);
        const HandshakeResult handshake = Handshake(server, **client);
        // An error code converts to true on failure, so the negation means that the client
        // accepted.
        EXPECT_EQ(!handshake.client, c.accepted) << handshake.client.message();
        EXPECT_EQ(handshake.version, c.version);
    }
}

} // namespace
