/*
 * Checks that a provider client refuses, without opening a connection, a request whose path or
 * headers could break the lines of the HTTP message, and that a well-formed request still goes out
 * unchanged. A silent provider on loopback counts connections and records bytes, which tells a
 * refusal made locally from a request that was sent and got no answer.
 */
#include "server/accounts/ProviderClient.h"

#include "accounts/LoopbackPeers.h"
#include "server/accounts/TokenVerifier.h"

namespace {

using testing_support::SilentProvider;

TEST(ProviderClient, RefusesBeforeConnectingWhatCouldSplitTheRequest) {
    SilentProvider provider;
    const server::ProviderClient client(provider.Url(), std::chrono::milliseconds(300));
    struct Case {
        const char* what;
        std::string path;
        server::ProviderClient::Headers headers;
    };
    // The NUL case passes its length of 3, since a string built from the bare literal would end at
    // the NUL and hold only "a".
    const Case cases[] = {
        {"CR LF in a value", "/me", {{"Authorization", "Bearer a\r\n\r\nGET /other HTTP/1.1"}}},
        {"LF alone in a value", "/me", {{"Authorization", "Bearer a\nX-Injected: 1"}}},
        {"NUL in a value", "/me", {{"X-Note", std::string("a\0b", 3)}}},
        {"a value ending in a space", "/me", {{"X-Note", "a "}}},
        {"a colon in a name", "/me", {{"X-Note: 1\r\nX-More", "a"}}},
        {"CR LF in the path", "/me HTTP/1.1\r\nHost: other\r\n\r\nGET /x", {}},
        {"a path without its slash", "me", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto response = client.Get(c.path, c.headers);
        ASSERT_FALSE(response);
        EXPECT_TRUE(response.error().starts_with("refused")) << response.error();
    }
    // The same kind of text given as a token has to come back as Refused rather than Unreachable.
    const server::TokenVerifier verifier(provider.Url(), std::chrono::milliseconds(300));
    EXPECT_EQ(verifier.Verify("a\r\nX-Injected: 1").status,
              server::TokenVerifier::Result::Status::Refused);
    // Read before the good request below, which does connect.
    EXPECT_EQ(provider.connections(), 0) << provider.received();

    // A good request goes out as given (and times out on this provider, which never answers).
    EXPECT_FALSE(client.Get("/me?fields=id", {{"Authorization", "Bearer a.b-c_d~e+f/g=="}}));
    EXPECT_TRUE(provider.WaitFor("Authorization: Bearer a.b-c_d~e+f/g==\r\n"));
}

} // namespace
