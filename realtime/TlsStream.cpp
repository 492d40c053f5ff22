/*
 * Runs reads and writes through an OpenSSL stream, making sure the handshake comes first. A client
 * does it inside AsyncConnect: TCP connect, then ExpectPeer, then the handshake. A server starts
 * it lazily, on the first read or write, and AfterHandshake holds back operations until it ends.
 * Pending callbacks use this object, so it must outlive them.
 */
#include "realtime/TlsStream.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace realtime {

// Done here means that AfterHandshake has nothing to wait for, since AsyncConnect performs the
// client handshake; callers must wait for its handler before reading or writing. The context is
// stored before the stream that is built from it.
TlsStream::TlsStream(const asio::any_io_executor& executor,
                     std::shared_ptr<asio::ssl::context> context)
    : context_(std::move(context)), stream_(executor, *context_), handshake_(Handshake::Done) {}

TlsStream::TlsStream(asio::ip::tcp::socket socket, std::shared_ptr<asio::ssl::context> context)
    : context_(std::move(context)), stream_(std::move(socket), *context_),
      handshake_(Handshake::NotStarted) {
    std::error_code ignored;
    stream_.lowest_layer().set_option(asio::ip::tcp::no_delay(true), ignored);
}

std::error_code TlsStream::ExpectPeer(const std::string& host) {
    SSL* ssl = stream_.native_handle();
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    std::error_code error;
    // The parsed address is thrown away; only whether parsing succeeded matters.
    asio::ip::make_address(host, error);
    const bool isAddress = !error;
    // An address is matched against the certificate's IP entries, a name against its DNS
    // entries; names also go out as SNI so that a server with several names picks the right one.
    const int ok = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                             : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
    if (ok != 1 || (!isAddress && SSL_set_tlsext_host_name(ssl, host.c_str()) != 1)) {
        return asio::error::invalid_argument;
    }
    return {};
}

void TlsStream::AsyncConnect(const asio::ip::tcp::resolver::results_type& endpoints,
                             ConnectHandler handler) {
    // Resolver results carry the host name that was looked up, so the certificate is checked
    // against what the caller asked for, not the address it resolved to. An empty result list
    // makes async_connect fail before the name is used.
    const std::string host = endpoints.empty() ? std::string() : endpoints.begin()->host_name();
    asio::async_connect(
        stream_.lowest_layer(), endpoints,
        [this, host, handler = std::move(handler)](std::error_code error,
                                                   const asio::ip::tcp::endpoint&) mutable {
            if (error) {
                handler(error);
                return;
            }
            std::error_code ignored;
            stream_.lowest_layer().set_option(asio::ip::tcp::no_delay(true), ignored);
            // Has to come before the handshake, which sends the SNI name and verifies the
            // certificate against these settings.
            if (auto invalid = ExpectPeer(host)) {
                handler(invalid);
                return;
            }
            stream_.async_handshake(
                asio::ssl::stream_base::client,
                [handler = std::move(handler)](std::error_code handshake) { handler(handshake); });
        });
}

void TlsStream::AfterHandshake(std::function<void(std::error_code)> next) {
    if (handshake_ == Handshake::Done) {
        // Runs at once, inside the caller's own call. A failed server handshake is remembered, so
        // every later read and write reports the same error.
        next(handshakeError_);
        return;
    }
    // Queued before the state check so that the call starting the handshake waits like the rest.
    // If a read starts it and a write arrives meanwhile, both sit here and are resumed in that
    // order.
    waiting_.push_back(std::move(next));
    if (handshake_ == Handshake::Running) {
        return;
    }
    handshake_ = Handshake::Running;
    stream_.async_handshake(asio::ssl::stream_base::server, [this](std::error_code error) {
        // The state is set before the callbacks run, so a read or write started from one of them
        // goes straight through instead of joining a list nobody will empty again.
        handshake_ = Handshake::Done;
        handshakeError_ = error;
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& next : waiting) {
            next(error);
        }
    });
}

void TlsStream::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) {
    AfterHandshake([this, buffer, handler = std::move(handler)](std::error_code error) mutable {
        if (error) {
            handler(error, 0);
            return;
        }
        stream_.async_read_some(buffer, std::move(handler));
    });
}

void TlsStream::AsyncWrite(std::vector<asio::const_buffer> buffers, IoHandler handler) {
    AfterHandshake([this, buffers = std::move(buffers),
                    handler = std::move(handler)](std::error_code error) mutable {
        if (error) {
            handler(error, 0);
            return;
        }
        // The bytes must stay alive through the handshake as well as the write, since only the
        // buffer descriptions are held.
        asio::async_write(stream_, buffers, std::move(handler));
    });
}

void TlsStream::Close() {
    // No close_notify exchange: the protocol says goodbye in its own Disconnect message, and a
    // TLS shutdown would wait on a peer that may be gone.
    std::error_code ignored;
    // Works on the TCP socket beneath TLS, so operations pending on it end with an error; repeated
    // calls are harmless because errors are ignored.
    stream_.lowest_layer().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream_.lowest_layer().close(ignored);
}

std::string TlsStream::RemoteAddress() const {
    std::error_code error;
    auto endpoint = stream_.lowest_layer().remote_endpoint(error);
    if (error) {
        return "";
    }
    return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

} // namespace realtime
