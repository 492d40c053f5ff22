#pragma once

// A bare TLS handshake against a loopback port, from a client that offers only the given TLS 1.2
// suites: what a scanner sees of the suites a server agrees to.

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace testing_support {

// Empty on success; `trusted` is the certificate the client verifies the server with.
std::error_code TlsHandshakeOfferingOnly(std::uint16_t port, const char* ciphers,
                                         const std::filesystem::path& trusted);

} // namespace testing_support
