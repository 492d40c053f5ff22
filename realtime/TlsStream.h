#pragma once

#include "realtime/Stream.h"

#include <asio/ssl.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace realtime {

// The protocol's bytes inside TLS (OpenSSL through Asio). A client stream checks the server's
// certificate and its name (or IP address) in AsyncConnect, as part of the TLS handshake; a
// server stream runs its handshake before its first read or write, so the connection's own
// handshake time-out also bounds a peer that never completes TLS.
class TlsStream final : public Stream {
public:
    // A client stream; the context says what to trust.
    TlsStream(const asio::any_io_executor& executor, std::shared_ptr<asio::ssl::context> context);
    // A server stream over an accepted socket; the context holds the certificate and key.
    TlsStream(asio::ip::tcp::socket socket, std::shared_ptr<asio::ssl::context> context);

    void AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                      ConnectHandler handler) override;
    void AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) override;
    void AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) override;
    void Close() override;
    std::string RemoteAddress() const override;

private:
    enum class Handshake { NotStarted, Running, Done };

    // Runs `next` once the server-side handshake is over, with its error.
    void AfterHandshake(std::function<void(std::error_code)> next);
    std::error_code ExpectPeer(const std::string& host);

    std::shared_ptr<asio::ssl::context> context_;
    asio::ssl::stream<asio::ip::tcp::socket> stream_;
    Handshake handshake_;
    std::error_code handshakeError_;
    std::vector<std::function<void(std::error_code)>> waiting_;
};

} // namespace realtime
