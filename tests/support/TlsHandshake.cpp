/*
 * Makes one TLS 1.2 handshake on a private io_context and returns its outcome, with connect and
 * handshake chained as asynchronous steps under one time limit.
 */
#include "support/TlsHandshake.h"

#include "support/WaitBound.h"

#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>
#include <gtest/gtest.h>
#include <openssl/ssl.h>

namespace testing_support {

std::error_code TlsHandshakeOfferingOnly(std::uint16_t port, const char* ciphers,
                                         const std::filesystem::path& trusted) {
    asio::ssl::context context(asio::ssl::context::tls_client);
    // The cipher list below governs TLS 1.2 and earlier only; without this cap a TLS 1.3 handshake
    // could succeed whatever `ciphers` holds.
    SSL_CTX_set_max_proto_version(context.native_handle(), TLS1_2_VERSION);
    EXPECT_EQ(SSL_CTX_set_cipher_list(context.native_handle(), ciphers), 1) << ciphers;
    context.set_verify_mode(asio::ssl::verify_peer);
    context.load_verify_file(trusted.string());
    asio::io_context io;
    asio::ssl::stream<asio::ip::tcp::socket> stream(io, context);
    // Stays in place when neither handler has stored an outcome before the time runs out.
    std::error_code result = asio::error::timed_out;
    stream.lowest_layer().async_connect(
        {asio::ip::make_address("127.0.0.1"), port}, [&](std::error_code error) {
            if (error) {
                result = error;
                return;
            }
            stream.async_handshake(asio::ssl::stream_base::client,
                                   [&](std::error_code handshake) { result = handshake; });
        });
    io.run_for(kWait);
    return result;
}

} // namespace testing_support
